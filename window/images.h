#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "window/option_icons.h"

// The program's pictures, cut from the built-in strips at start-up and kept
// until shut-down; the option icons are declared with the options.
extern wxBitmap toolBitmaps[14];  // toolbar pictures, 17 x 17
extern wxBitmap faceBitmaps[6];   // pressed, won, lost, paused, idle, idle not for records

// Icons drawn over cell tiles, 16 x 16, and their size.
extern wxBitmap cellIcons[17];
extern int cellIconWidth;
extern int cellIconHeight;

// Cuts every strip into its bitmaps.
void CutPictures();
// Empties every bitmap, before the toolkit shuts down.
void ReleasePictures();
// The program's icon.
wxIcon ProgramIcon();
