/*
 * Paints each option icon as a flat 14x14 square whose red channel encodes a number, so tests can
 * read back which icon a control shows. Number n gets red 10n+5; OptionIconNumber reverses this.
 */
#include "option_icon_support.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include "window/images.h"

namespace {

wxBitmap IconBitmap(int id)
{
    wxImage img(14, 14);
    img.SetRGB(wxRect(0, 0, 14, 14), static_cast<unsigned char>(10 * id + 5), 0, 0);
    return wxBitmap(img);
}

}  // namespace

void UseNumberedOptionIcons()
{
    for (int i = 0; i < 6; i++)
        startIcons[i / 3][i % 3] = IconBitmap(i);
    for (int i = 0; i < 4; i++)
        finishIcons[i] = IconBitmap(6 + i);
    for (int i = 0; i < 6; i++)
        counterIcons[i / 3][i % 3] = IconBitmap(10 + i);
    for (int i = 0; i < 2; i++) {
        trackingIcons[i] = IconBitmap(16 + i);
        clearingIcons[i] = IconBitmap(18 + i);
    }
}

int OptionIconNumber(const wxBitmap& bitmap)
{
    const int red = bitmap.ConvertToImage().GetRed(0, 0);
    // Red 75 gives (75-5)/10 = 7. Red 0 gives -5 % 10 = -5, which is not zero, so the result is
    // -2.
    return (red - 5) % 10 == 0 ? (red - 5) / 10 : -2;
}
