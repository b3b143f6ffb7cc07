#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "engine/cell_images.h"

// The program's pictures, cut from the built-in strips at start-up and kept
// until shut-down.
extern wxBitmap toolBitmaps[14];      // toolbar pictures, 17 x 17
extern wxBitmap faceBitmaps[6];       // pressed, won, lost, paused, idle, idle not for records
extern wxBitmap startIcons[2][3];     // [wrap-around][start: None, Displace, Blank]
extern wxBitmap finishIcons[4];       // by the finishing condition bits
extern wxBitmap counterIcons[2][3];   // [marks counter][mine counter mode]
extern wxBitmap trackingIcons[2];     // tracking off, on
extern wxBitmap clearingIcons[2];     // automatic clearing off, on

// The cell icons are the engine's (engine/cell_images.h); they are cut here too.

// Cuts every strip into its bitmaps.
void CutPictures();
// Empties every bitmap, before the toolkit shuts down.
void ReleasePictures();
// The program's icon.
wxIcon ProgramIcon();
