/*
 * Cuts the built-in XPM picture strips into the program's bitmap arrays at start-up, and empties
 * those arrays again at shut-down. CutPictures fills the toolbar, face and cell icon arrays
 * straight from their strips. It cuts the option strip into a local array and deals it out in
 * order. ReleasePictures resets each array, and the digit display's images, to empty bitmaps.
 */
#include "window/images.h"

#include "engine/cell_images.h"

#include "engine/strips.h"
#include "window/digit_display.h"

#include "cell_icons.xpm"
#include "faces.xpm"
#include "option_icons.xpm"
#include "program_icon.xpm"
#include "toolbar.xpm"

wxBitmap toolBitmaps[14];
wxBitmap faceBitmaps[6];
wxBitmap startIcons[2][3];
wxBitmap finishIcons[4];
wxBitmap counterIcons[2][3];
wxBitmap trackingIcons[2];
wxBitmap clearingIcons[2];

void CutPictures()
{
    CutXpmStrip(toolBitmaps, 14, toolbar_xpm, nullptr, nullptr);
    CutXpmStrip(faceBitmaps, 6, faces_xpm, nullptr, nullptr);
    // Only the cell icon strip reports the size of one icon, through the two pointers; the other
    // strips pass null.
    CutXpmStrip(cellIcons, CellIconCount, cell_icons_xpm, &cellIconWidth, &cellIconHeight);

    // The option icons lie in one strip, in the order of the arrays.
    wxBitmap options[20];
    // 20 is 6 start, 4 finish, 6 counter, 2 tracking and 2 clearing icons, so the loops below use
    // the strip exactly; their order must follow the strip.
    CutXpmStrip(options, 20, option_icons_xpm, nullptr, nullptr);
    const wxBitmap* next = options;
    for (auto& row : startIcons)
        for (wxBitmap& icon : row)
            icon = *next++;
    for (wxBitmap& icon : finishIcons)
        icon = *next++;
    for (auto& row : counterIcons)
        for (wxBitmap& icon : row)
            icon = *next++;
    for (wxBitmap& icon : trackingIcons)
        icon = *next++;
    for (wxBitmap& icon : clearingIcons)
        icon = *next++;
}

namespace {
// Taking the array by reference makes N its own length, so one helper empties arrays of any size,
// each row of a 2-D array included.
template <size_t N>
void Release(wxBitmap (&bitmaps)[N])
{
    for (wxBitmap& bitmap : bitmaps)
        bitmap = wxBitmap();
}
}

void ReleasePictures()
{
    Release(toolBitmaps);
    Release(faceBitmaps);
    for (auto& row : startIcons)
        Release(row);
    Release(finishIcons);
    for (auto& row : counterIcons)
        Release(row);
    Release(trackingIcons);
    Release(clearingIcons);
    Release(cellIcons);
    DigitDisplay::ReleaseImages();
}

wxIcon ProgramIcon()
{
    return wxIcon(program_icon_xpm);
}
