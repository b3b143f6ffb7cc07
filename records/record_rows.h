#pragma once

#include "records/record_lines.h"

class wxStaticText;

// The row forms of the record and averages lines: the values go into label
// controls without field widths.

// Fills the six labels of a record row: first column, Speed, other column,
// 3BV, Rating, date (its tooltip the time of day and weekday).
void FormatRecordLine(const GameRecord& entry, const LevelSize& size, bool rateFirst,
                      wxStaticText* const controls[6]);

// Fills an averages row: the five value labels, and for AveragesRecords also
// the first-win date (its tooltip how long ago) and the won count.
void FormatAverages(const GameStats& block, const LevelSize& size, int table, int mode,
                    wxStaticText* const controls[]);
