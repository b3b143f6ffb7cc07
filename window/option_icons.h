#pragma once

#include <wx/bitmap.h>

// The small option icons, 14 x 14, cut from the built-in strip at start-up.
extern wxBitmap startIcons[2][3];   // [wrap-around][None, Displace, Blank]
extern wxBitmap finishIcons[4];     // [Opened | Marked << 1]
extern wxBitmap counterIcons[2][3]; // [marks counter][Normal, Remove, Update]
extern wxBitmap trackingIcons[2];   // [tracking]
extern wxBitmap clearingIcons[2];   // [automatic clearing]
