#pragma once

#include <string>

#include "records/records_store.h"

// Modes of FormatAverages.
enum AveragesMode {
    AveragesRecords = 0,  // the won sums over won; table 1 puts 3BV/s first
    AveragesBest = 3,     // the entries of one table that hold a game
    AveragesWinning = 6,  // the won sums over won, time first
    AveragesOverall = 7,  // 3BV and Rating over every game; row controls only
};

// The seven letters of the options an entry was won under.
std::string OptionLetters(const GameRecord& entry);

// The text line of a record entry with the level's size; empty for an empty
// entry. rateFirst puts 3BV/s in the first column, else the time.
std::string FormatRecordLine(const GameRecord& entry, const LevelSize& size, bool rateFirst);

// The averages line of a block, table 0 (times) or 1 (3BV/s); empty when the
// mode has nothing to average.
std::string FormatAverages(const GameStats& block, const LevelSize& size, int table, int mode);

// The five averaged values of a block in display order (first column, Speed,
// other column, 3BV, Rating); false when there is nothing to average.
bool AverageValues(const GameStats& block, const LevelSize& size, int table, int mode, double values[5]);
