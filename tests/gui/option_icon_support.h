#pragma once

class wxBitmap;

// Gives every option icon its own colour, so that a shown picture names its
// icon: start 0-5 ([wrap][start]), finish 6-9, counter 10-15
// ([marks][counter]), tracking 16-17, clearing 18-19.
void UseNumberedOptionIcons();
// The number of a picture made by UseNumberedOptionIcons, or -2 for any
// other picture.
int OptionIconNumber(const wxBitmap& bitmap);
