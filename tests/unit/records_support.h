#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "records/texts.h"

// Pins the local time zone for one test and puts the old one back.
class ZonePin {
public:
    explicit ZonePin(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZonePin()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZonePin(const ZonePin&) = delete;
    ZonePin& operator=(const ZonePin&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// POSIX zone strings: no zone files needed.
constexpr const char* ZoneWithoutSummer = "JST-9";
constexpr const char* ZoneWithSummer = "CET-1CEST,M3.5.0,M10.5.0/3";

// A local date and time in the pinned zone as a date value.
inline DateValue LocalDate(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<DateValue>(std::mktime(&tm)) * 1000;
}

// A clock for new records that tells each reading apart: one second later
// at every call, counted in clockReads.
struct SteppingClock {
    static inline DateValue next = 0;
    static inline int reads = 0;
    static DateValue Read()
    {
        reads++;
        const DateValue now = next;
        next += 1000;
        return now;
    }
    // Installs the clock starting at a date; the destructor restores the old.
    explicit SteppingClock(DateValue start) : old_(dateClock)
    {
        next = start;
        reads = 0;
        dateClock = Read;
    }
    ~SteppingClock() { dateClock = old_; }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

private:
    DateValue (*old_)();
};
