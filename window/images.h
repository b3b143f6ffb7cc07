#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "engine/cell_images.h"
#include "window/option_icons.h"

// The program's pictures, cut from the built-in strips at start-up and kept
// until shut-down; the cell icons are declared with the cell drawing and
// the option icons with the options.
extern wxBitmap toolBitmaps[14];  // toolbar pictures, 17 x 17
extern wxBitmap faceBitmaps[6];   // pressed, won, lost, paused, idle, idle not for records

// Cuts every strip into its bitmaps.
void CutPictures();
// Empties every bitmap, before the toolkit shuts down.
void ReleasePictures();
// The program's icon.
wxIcon ProgramIcon();
