/*
 * Defines the option icon arrays; each holds a default, empty bitmap at first.
 */
#include "window/option_icons.h"

wxBitmap startIcons[2][3];
wxBitmap finishIcons[4];
wxBitmap counterIcons[2][3];
wxBitmap trackingIcons[2];
wxBitmap clearingIcons[2];
