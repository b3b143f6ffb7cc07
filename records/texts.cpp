/*
 * Turns dates, level sizes and counts into display text. Dates are milliseconds since 1970 taken
 * from a clock that can be swapped out. LocalTime splits a date into local calendar fields.
 * DaysFromCivil and DaysInMonth let DateDifference count the years, months and days between two
 * dates, and RelativeDateText puts that span into words. StrFormat is the printf helper the other
 * formatters build on, and DigitCount with PadWidth gives the field widths that LevelText pads
 * with.
 */
#include "records/texts.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

DateValue SystemClock()
{
    // time() gives whole seconds, so every date this clock makes ends in 000 milliseconds.
    return static_cast<DateValue>(std::time(nullptr)) * 1000;
}

// The local calendar fields of a date; false when the system cannot say.
bool LocalTime(DateValue date, std::tm& out)
{
    // Floor division: a date before 1970 still lies in its own second.
    DateValue seconds = date / 1000;
    // Example: for a date of -1 ms, truncation gives 0 seconds and the remainder is -1, so seconds
    // becomes -1, the last second of 1969.
    if (date % 1000 < 0)
        seconds--;
    const std::time_t t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

// Days from 1970-01-01 to a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March, so the leap day falls at the end of a year. Trace for
    // 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int64_t y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Adds the plural "s" unless n is exactly 1, so 0 gives "0 days".
std::string CountText(int n, const char* unit)
{
    return StrFormat("%d %s%s", n, unit, n == 1 ? "" : "s");
}

}  // namespace

// NowDate reads this pointer on every call, so a replacement clock takes effect at once.
DateValue (*dateClock)() = SystemClock;

DateValue NowDate()
{
    return dateClock();
}

std::string FormatDate(DateValue date, const char* format)
{
    std::tm tm;
    if (date == NoDate || !LocalTime(date, tm))
        return std::string();
    // strftime returns 0 when the text does not fit in 256 bytes, and that gives an empty string.
    char buffer[256];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return std::string(buffer, n);
}

std::string StrFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char small[128];
    va_list copy;
    // vsnprintf uses up a va_list, so the sizing pass runs on a copy and args stays intact for a
    // second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string out;
    if (n < 0) {
        va_end(args);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, n);
    } else {
        // For a 200-character result, n is 200 and the string grows to 201 to hold the terminator
        // vsnprintf writes, then shrinks back to 200.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(n);
    }
    va_end(args);
    return out;
}

int DigitCount(int n)
{
    if (n <= 9)
        return 1;
    if (n <= 99)
        return 2;
    if (n <= 999)
        return 3;
    // Each step drops three digits: 12345 gives 3 + DigitCount(12) = 5.
    return 3 + DigitCount(n / 1000);
}

int PadWidth(int value, int digits)
{
    // Example: value 9 with digits 2 gives width 3, printed as two spaces and "9"; a two-digit
    // value gets width 2 and no padding.
    return 2 * digits - DigitCount(value);
}

std::string LevelText(const LevelSize& size, bool aligned)
{
    const int wa = aligned ? PadWidth(size.width, 2) : 1;
    const int wb = aligned ? PadWidth(size.height, 2) : 1;
    // Unaligned, the mines field is one wider than the number, so exactly one space follows the
    // comma: 10 mines gives width 3, printed as " 10".
    const int wc = aligned ? PadWidth(size.mines, 4) : DigitCount(size.mines) + 1;
    return StrFormat("%*d x %*d,%*d %s", wa, size.width, wb, size.height, wc, size.mines,
                     size.mines == 1 ? "mine" : "mines");
}

std::string LevelName(int levelId, const LevelSize& size)
{
    switch (levelId) {
    case LevelBeginner:
        return "Beginner";
    case LevelIntermediate:
        return "Intermediate";
    case LevelExpert:
        return "Expert";
    case LevelCustom:
        return StrFormat("%s (%s)", "Custom", LevelText(size, false).c_str());
    default:
        return std::string();
    }
}

DateSpan DateDifference(DateValue later, DateValue earlier)
{
    std::tm l, e;
    if (!LocalTime(later, l) || !LocalTime(earlier, e))
        return DateSpan();
    const int64_t ly = l.tm_year + int64_t{1900}, ey = e.tm_year + int64_t{1900};
    const int lm = l.tm_mon + 1, em = e.tm_mon + 1;
    const int64_t earlierDay = DaysFromCivil(ey, em, e.tm_mday);
    // The same calendar day, or a later date that is not after earlier, ends here with an all-zero
    // span.
    if (DaysFromCivil(ly, lm, l.tm_mday) <= earlierDay)
        return DateSpan();

    int64_t years = ly - ey;
    int months = lm - em;
    if (months < 0) {
        months += 12;
        years--;
    }
    DateSpan span;
    const int d = l.tm_mday - e.tm_mday;
    if (d < 0) {
        // Borrow a month: count the days up to the later date moved back by
        // the whole years and months, on the month's last day when it is short.
        if (--months < 0) {
            months += 12;
            years--;
        }
        // Counts months from year 0 to the later date moved back by the whole years and months.
        // Example in a non-leap year, Jan 31 to Mar 1: after the borrow months is 1, the target is
        // February, the day is 1, and the result is 1 month and 1 day.
        const int64_t target = ly * 12 + (lm - 1) - (years * 12 + months);
        // Floor division keeps tm within 1..12 even when target is negative.
        const int64_t ty = target >= 0 ? target / 12 : (target - 11) / 12;
        const int tm = static_cast<int>(target - ty * 12) + 1;
        const int day = l.tm_mday < DaysInMonth(ty, tm) ? l.tm_mday : DaysInMonth(ty, tm);
        span.days = static_cast<int32_t>(DaysFromCivil(ty, tm, day) - earlierDay);
    } else {
        span.days = d;
    }
    span.years = static_cast<int32_t>(years);
    span.months = months;
    return span;
}

std::string RelativeDateText(const DateSpan& span)
{
    const int y = span.years, m = span.months;
    // Weeks fold into days, so a span of 1 week and 0 days reads as "Last week.".
    const int n = span.weeks * 7 + span.days;
    if (y == 0 && m == 0 && n == 0)
        return "Today.";
    if (y == 0 && m == 0 && n == 1)
        return "Yesterday.";
    if (y == 0 && m == 0 && n == 7)
        return "Last week.";
    if (y == 0 && m == 1 && n == 0)
        return "Last month.";
    if (y == 1 && m == 0 && n == 0)
        return "Last year.";
    std::string text;
    if (y != 0)
        text += CountText(y, "year");
    if (m != 0) {
        // With years, months and days, a comma comes before the months: "1 year, 2 months and 3
        // days ago."; with no days it reads "1 year and 2 months ago.".
        if (y != 0)
            text += n != 0 ? ", " : " and ";
        text += CountText(m, "month");
    }
    if (n != 0) {
        if (y != 0 || m != 0)
            text += " and ";
        text += CountText(n, "day");
    }
    return text + " ago.";
}
