#pragma once

#include <cstdint>
#include <string>

#include "engine/cell.h"

// A date: milliseconds since 1970-01-01 00:00:00 UTC; NoDate for none.
using DateValue = int64_t;
constexpr DateValue NoDate = -1;

// The clock that dates new records: whole seconds of the system time. Tests
// put their own clock here.
extern DateValue (*dateClock)();
DateValue NowDate();

// A date in local time through strftime; empty for NoDate.
std::string FormatDate(DateValue date, const char* format);

// printf into a string.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decimal digits of n; 1 for zero and negative numbers.
int DigitCount(int n);
// A field width that puts two spaces before value for each digit it has
// fewer than digits.
int PadWidth(int value, int digits);

// "9 x 9, 10 mines"; aligned pads the numbers for lists and layout keys.
std::string LevelText(const LevelSize& size, bool aligned);
// "Beginner", "Intermediate", "Expert" or "Custom (9 x 9, 10 mines)".
std::string LevelName(int levelId, const LevelSize& size);

// A time span in calendar units; weeks count as seven days.
struct DateSpan {
    int32_t years = 0;
    int32_t months = 0;
    int32_t weeks = 0;
    int32_t days = 0;

    bool operator==(const DateSpan& o) const
    {
        return years == o.years && months == o.months && weeks == o.weeks && days == o.days;
    }
};

// Years, months and days from earlier to later, counted between their local
// calendar dates. An earlier date on the same day, or after later, gives zero.
DateSpan DateDifference(DateValue later, DateValue earlier);
// "Today.", "Yesterday.", "1 month and 3 days ago." and so on.
std::string RelativeDateText(const DateSpan& span);
