/*
 * Builds the fixed-width text forms of record entries and averages. FormatRecordLine turns one
 * GameRecord into a line of time, Speed, 3BV/s, 3BV, Rating, date and option letters, and
 * FormatAverages prints the five values from AverageValues with the first-win date and the won
 * count. AverageValues is the shared core that the label-control row forms also call. For each
 * mode it decides whether a block has anything to average and which sum goes in which column.
 */
#include "records/record_lines.h"

// Each of the seven places stays '?' when its field falls outside its table. Start and finish are
// checked against 0 to 3 first, while the masked counter bits index their table directly.
std::string OptionLetters(const GameRecord& entry)
{
    static const char starts[] = "NDB ";
    static const char finishes[] = "BOME";
    static const char counters[] = "NRU?";
    std::string letters(7, '?');
    if (entry.start >= 0 && entry.start <= 3)
        letters[0] = starts[entry.start];
    if (entry.finish >= 0 && entry.finish <= 3)
        letters[1] = finishes[entry.finish];
    letters[2] = counters[entry.flags & RecordCounterMask];
    letters[3] = entry.flags & RecordMarks ? 'C' : 'F';
    letters[4] = entry.flags & RecordTracking ? 'T' : 'I';
    letters[5] = entry.flags & RecordAutoClear ? 'A' : 'M';
    letters[6] = entry.flags & RecordWrapping ? 'W' : 'F';
    return letters;
}

std::string FormatRecordLine(const GameRecord& entry, const LevelSize& size, bool rateFirst)
{
    if (entry.IsEmpty())
        return std::string();
    // The rate is 3BV over seconds. At 1000 or more it drops its decimals so the column stays
    // seven wide, e.g. 1234.4 prints as "   1234".
    const double seconds = entry.timeMs / 1000.0;
    const double rate = entry.threeBV / seconds;
    const std::string time = StrFormat("%7.3f", seconds);
    const std::string rateText = StrFormat("%7.*f", rate < 1000 ? 3 : 0, rate);
    // rateFirst only swaps the first and third columns. Speed, 3BV, Rating, date and letters keep
    // their places.
    return StrFormat("%s  %7.3f  %s  %4u  %7.3f  %s  %s", rateFirst ? rateText.c_str() : time.c_str(),
                     ComputeSpeed(size, seconds), rateFirst ? time.c_str() : rateText.c_str(),
                     static_cast<unsigned>(entry.threeBV), ComputeRating(size, entry.threeBV),
                     FormatDate(entry.date, "%Y-%m-%d").c_str(), OptionLetters(entry).c_str());
}

// In Best mode each column is the mean of per-entry values over the held entries. For 10 s and 20
// s wins of 30 3BV each, the time is 15 and the 3BV/s is (3 + 1.5) / 2 = 2.25, not 60 / 30 = 2.
// Only the first min(won, RecordTableSize) entries are looked at.
bool AverageValues(const GameStats& block, const LevelSize& size, int table, int mode, double values[5])
{
    if (mode == AveragesBest) {
        const GameRecord* entries = table == 1 ? block.bestRates : block.bestTimes;
        const int n = block.won < RecordTableSize ? block.won : RecordTableSize;
        double sums[5] = {};
        int held = 0;
        for (int i = 0; i < n; i++) {
            const GameRecord& e = entries[i];
            // A slow win leaves an empty entry among the first n of the time table.
            if (e.IsEmpty())
                continue;
            const double seconds = e.timeMs / 1000.0;
            sums[0] += seconds;
            sums[1] += ComputeSpeed(size, seconds);
            sums[2] += e.threeBV / seconds;
            sums[3] += e.threeBV;
            sums[4] += ComputeRating(size, e.threeBV);
            held++;
        }
        // Every looked-at entry can be empty, so there may be nothing to divide by.
        if (held == 0)
            return false;
        for (int k = 0; k < 5; k++)
            values[k] = sums[k] / held;
        return true;
    }
    // These two modes divide the block's running sums by won. Records needs at least two wins and
    // Winning needs one. Only Records with table 1 puts the rate sum first.
    if (mode == AveragesRecords || mode == AveragesWinning) {
        if (block.won < (mode == AveragesRecords ? 2 : 1))
            return false;
        const bool swap = mode == AveragesRecords && table == 1;
        values[0] = swap ? block.rateSum : block.timeSum;
        values[1] = block.speedSum;
        values[2] = swap ? block.timeSum : block.rateSum;
        values[3] = block.threeBVSum;
        values[4] = block.wonRatingSum;
        for (int k = 0; k < 5; k++)
            values[k] /= block.won;
        return true;
    }
    // Any other mode, AveragesOverall included, has nothing here and gives false.
    return false;
}

// Because AverageValues rejects AveragesOverall, this text form returns an empty string for that
// mode.
std::string FormatAverages(const GameStats& block, const LevelSize& size, int table, int mode)
{
    double v[5];
    if (!AverageValues(block, size, table, mode, v))
        return std::string();
    return StrFormat("%7.3f  %7.3f  %7.3f  %4.0f  %7.3f  %s %4d won", v[0], v[1], v[2], v[3], v[4],
                     FormatDate(block.firstWinDate, "%Y-%m-%d").c_str(), block.won);
}
