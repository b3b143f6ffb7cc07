/*
 * Checks the text helpers used by the records: digit counting and padding, level descriptions and
 * names, relative-date wording, and calendar differences between two stored instants. The date
 * tests pin a time zone with ZonePin, because both DateDifference and FormatDate read local time.
 * CheckDifferences feeds each computed span straight into RelativeDateText, so every difference
 * case tests both steps together.
 */
#include <gtest/gtest.h>

#include "records/texts.h"
#include "records_support.h"

namespace {

// A minus sign is not counted as a digit: -5 gives 1. At width 2, the padding drops by one for
// each added digit, from 3 for one digit to 1 for three.
TEST(Texts, DigitCountAndPadWidth)
{
    const std::pair<int, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3},
                                          {1000, 4}, {9999, 4}, {10000, 5}, {1000000, 7}, {-5, 1}};
    for (const auto& [n, d] : digits)
        EXPECT_EQ(DigitCount(n), d) << n;
    EXPECT_EQ(PadWidth(7, 2), 3);
    EXPECT_EQ(PadWidth(42, 2), 2);
    EXPECT_EQ(PadWidth(150, 2), 1);
    EXPECT_EQ(PadWidth(1000, 4), 4);
}

// A number longer than its aligned slot runs straight into the comma with no space, as with 2000
// and 12345. Both forms use the singular "mine" for one.
TEST(Texts, LevelText)
{
    struct Case {
        LevelSize size;
        const char* aligned;
        const char* compact;
    } cases[] = {
        {{9, 9, 10}, "  9 x   9,    10 mines", "9 x 9, 10 mines"},
        {{30, 16, 99}, "30 x 16,    99 mines", "30 x 16, 99 mines"},
        {{16, 16, 1}, "16 x 16,      1 mine", "16 x 16, 1 mine"},
        {{10, 8, 1}, "10 x   8,      1 mine", "10 x 8, 1 mine"},
        {{5, 5, 1}, "  5 x   5,      1 mine", "5 x 5, 1 mine"},
        {{100, 100, 2000}, "100 x 100,2000 mines", "100 x 100, 2000 mines"},
        {{120, 60, 12345}, "120 x 60,12345 mines", "120 x 60, 12345 mines"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelText(c.size, true), c.aligned);
        EXPECT_EQ(LevelText(c.size, false), c.compact);
    }
}

// The three stored levels ignore the size passed in. Custom appends the compact form of LevelText.
TEST(Texts, LevelName)
{
    const LevelSize any{20, 20, 80};
    EXPECT_EQ(LevelName(LevelBeginner, any), "Beginner");
    EXPECT_EQ(LevelName(LevelIntermediate, any), "Intermediate");
    EXPECT_EQ(LevelName(LevelExpert, any), "Expert");
    EXPECT_EQ(LevelName(LevelCustom, any), "Custom (20 x 20, 80 mines)");
    EXPECT_EQ(LevelName(LevelCustom, {9, 9, 1}), "Custom (9 x 9, 1 mine)");
}

// The span fields are years, months, weeks, days. One day reads "Yesterday.", exactly one week or
// 7 days reads "Last week.", and a lone single month or year reads "Last ...". Otherwise weeks
// fold into days (1 week 1 day is 8 days), and "and" joins the last part.
TEST(Texts, RelativeDateText)
{
    struct Case {
        DateSpan span;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, "Today."},
        {{0, 0, 0, 1}, "Yesterday."},
        {{0, 0, 0, 7}, "Last week."},
        {{0, 0, 1, 0}, "Last week."},
        {{0, 1, 0, 0}, "Last month."},
        {{1, 0, 0, 0}, "Last year."},
        {{0, 0, 0, 2}, "2 days ago."},
        {{0, 0, 1, 1}, "8 days ago."},
        {{0, 0, 0, 14}, "14 days ago."},
        {{0, 2, 0, 0}, "2 months ago."},
        {{0, 1, 0, 3}, "1 month and 3 days ago."},
        {{1, 2, 0, 0}, "1 year and 2 months ago."},
        {{1, 2, 0, 5}, "1 year, 2 months and 5 days ago."},
        {{3, 0, 0, 1}, "3 years and 1 day ago."},
        {{2, 0, 0, 0}, "2 years ago."},
        {{1, 1, 0, 0}, "1 year and 1 month ago."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelativeDateText(c.span), c.text) << c.text;
}

struct DiffCase {
    DateValue later, earlier;
    DateSpan span;
    const char* text;
};

// A mismatch prints the span parts, so a wrong month-or-day split shows directly.
void CheckDifferences(const std::vector<DiffCase>& cases)
{
    for (size_t i = 0; i < cases.size(); i++) {
        const DiffCase& c = cases[i];
        const DateSpan got = DateDifference(c.later, c.earlier);
        EXPECT_EQ(got, c.span) << "case " << i << ": " << got.years << " " << got.months << " " << got.days;
        EXPECT_EQ(RelativeDateText(got), c.text) << "case " << i;
    }
}

TEST(Texts, DateDifferenceWithoutSummerTime)
{
    ZonePin zone(ZoneWithoutSummer);
    // A month counts only once its day is reached. 31 Jan to 30 Mar is one month and 28 days, and
    // 29 Feb 2024 to 28 Feb 2025 falls short of a year.
    CheckDifferences({
        {LocalDate(2009, 3, 30), LocalDate(2009, 1, 31), {0, 1, 0, 28}, "1 month and 28 days ago."},
        {LocalDate(2009, 3, 5), LocalDate(2009, 1, 20), {0, 1, 0, 16}, "1 month and 16 days ago."},
        {LocalDate(2009, 5, 17, 23, 59), LocalDate(2009, 5, 17, 0, 1), {}, "Today."},
        {LocalDate(2009, 5, 17, 0, 5), LocalDate(2009, 5, 16, 23, 55), {0, 0, 0, 1}, "Yesterday."},
        // The time of day does not count: 08:00 after 23:00 of the day before.
        {LocalDate(2009, 5, 17, 8, 0), LocalDate(2009, 5, 16, 23, 0), {0, 0, 0, 1}, "Yesterday."},
        {LocalDate(2009, 5, 17, 8, 0), LocalDate(2009, 4, 17, 9, 0), {0, 1, 0, 0}, "Last month."},
        {LocalDate(2009, 5, 17), LocalDate(2009, 5, 3), {0, 0, 0, 14}, "14 days ago."},
        {LocalDate(2009, 5, 17), LocalDate(2009, 5, 10), {0, 0, 0, 7}, "Last week."},
        {LocalDate(2021, 1, 5), LocalDate(2020, 12, 20), {0, 0, 0, 16}, "16 days ago."},
        {LocalDate(2021, 8, 15), LocalDate(2019, 6, 10), {2, 2, 0, 5}, "2 years, 2 months and 5 days ago."},
        {LocalDate(2010, 5, 17), LocalDate(2009, 5, 17), {1, 0, 0, 0}, "Last year."},
        {LocalDate(2025, 2, 28), LocalDate(2024, 2, 29), {0, 11, 0, 28}, "11 months and 28 days ago."},
        {LocalDate(2012, 3, 1), LocalDate(2009, 2, 28), {3, 0, 0, 1}, "3 years and 1 day ago."},
        // A first win later than now (a clock set back).
        {LocalDate(2009, 5, 17), LocalDate(2009, 6, 2), {}, "Today."},
        {LocalDate(2009, 5, 17, 10, 0), LocalDate(2009, 5, 17, 11, 0), {}, "Today."},
    });
    // Local calendar days, not days of the universal clock: 00:30 and 23:00
    // of one day in Tokyo lie on two days in Greenwich.
    const DateValue utcMidnight = 1620000000000 - 1620000000000 % 86400000;  // 2021-05-03T00:00Z
    // Earlier is 15:30 UTC of 2 May and later is 14:00 UTC of 3 May. Nine hours ahead, the offset
    // FormatDate shows below, both fall on 3 May, so the span is empty.
    EXPECT_EQ(DateDifference(utcMidnight + 14 * 3600000LL, utcMidnight - 8 * 3600000LL - 1800000), DateSpan());
}

TEST(Texts, DateDifferenceAcrossSummerTime)
{
    ZonePin zone(ZoneWithSummer);
    // Whole local days are counted, so a 23-hour or 25-hour day still counts as one.
    CheckDifferences({
        // Clocks go forward on 2021-03-28: a day of 23 hours loses nothing.
        {LocalDate(2021, 3, 29, 0, 15), LocalDate(2021, 3, 28, 0, 30), {0, 0, 0, 1}, "Yesterday."},
        {LocalDate(2021, 4, 10, 0, 15), LocalDate(2021, 3, 20, 0, 30), {0, 0, 0, 21}, "21 days ago."},
        {LocalDate(2021, 3, 30, 0, 15), LocalDate(2021, 3, 27, 0, 30), {0, 0, 0, 3}, "3 days ago."},
        // Back again on 2021-10-31: a day of 25 hours adds none.
        {LocalDate(2021, 11, 1, 23, 30), LocalDate(2021, 10, 31, 0, 15), {0, 0, 0, 1}, "Yesterday."},
        {LocalDate(2021, 11, 2, 0, 10), LocalDate(2021, 10, 5, 23, 50), {0, 0, 0, 28}, "28 days ago."},
        {LocalDate(2021, 5, 10, 0, 15), LocalDate(2021, 3, 20, 0, 30), {0, 1, 0, 21}, "1 month and 21 days ago."},
        {LocalDate(2021, 5, 30), LocalDate(2021, 1, 31), {0, 3, 0, 28}, "3 months and 28 days ago."},
        {LocalDate(2021, 3, 30), LocalDate(2021, 1, 31), {0, 1, 0, 28}, "1 month and 28 days ago."},
    });
}

TEST(Texts, FormatDateFollowsTheZone)
{
    // The same instant reads 11:00 in the zone without summer time and 19:00 of the previous day
    // in the Pacific zone, which is on summer time in May. NoDate formats as an empty string.
    const DateValue instant = 1242525600000;  // 2009-05-17T02:00Z
    {
        ZonePin zone(ZoneWithoutSummer);
        EXPECT_EQ(FormatDate(instant, "%Y-%m-%d %H:%M"), "2009-05-17 11:00");
    }
    {
        ZonePin zone("PST8PDT,M3.2.0,M11.1.0");
        EXPECT_EQ(FormatDate(instant, "%Y-%m-%d %H:%M"), "2009-05-16 19:00");
    }
    EXPECT_EQ(FormatDate(NoDate, "%Y-%m-%d"), "");
}

}  // namespace
