#pragma once

#include <wx/bitmap.h>

// Whether real bitmaps are made from the built-in pictures. The application
// and the window tests turn it on; tests without a display leave it off, and
// then only the tile sizes are taken from the pictures' headers.
extern bool bitmapsEnabled;

// Cuts a strip into count equal tiles along its longer side (along the height
// for a square strip); a remainder at the end is left out. Masks are kept.
void SplitBitmapStrip(wxBitmap* out, int count, const wxBitmap& strip, int* tileWidth, int* tileHeight);

// Width and height from the header of XPM data.
bool XpmSize(const char* const* xpm, int* width, int* height);

// Cuts a built-in XPM strip into tiles as SplitBitmapStrip does. Without
// bitmaps only the tile size is set and the tiles stay empty.
void CutXpmStrip(wxBitmap* out, int count, const char* const* xpm, int* tileWidth, int* tileHeight);
