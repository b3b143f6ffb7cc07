#pragma once

#include <wx/bitmap.h>

// The icons drawn over cell tiles, cut from their strip at start-up: 0 red
// flag, 1 to 9 the digits, 10 mine, 11 thin cross, 12 question mark, 13 bold
// cross, 14 tick, 15 blue flag, 16 dark flag.
constexpr int CellIconCount = 17;
extern wxBitmap cellIcons[CellIconCount];
extern int cellIconWidth;
extern int cellIconHeight;
