#pragma once

#include <wx/bitmap.h>

// The icons drawn over cell tiles, cut from their strip at start-up; 1 to 9
// are the digits.
enum CellIcon : int {
    IconFlag = 0,
    IconMine = 10,
    IconCross = 11,
    IconQuestion = 12,
    IconBoldCross = 13,
    IconTick = 14,
    IconBlueFlag = 15,
    IconDarkFlag = 16,
};
constexpr int CellIconCount = 17;
extern wxBitmap cellIcons[CellIconCount];
extern int cellIconWidth;
extern int cellIconHeight;
