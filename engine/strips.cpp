#include "engine/strips.h"

#include <cstdio>

#include <wx/image.h>

bool bitmapsEnabled = false;

namespace {
// The rectangle of the first tile of a w x h strip cut into count tiles.
wxRect FirstTile(int w, int h, int count)
{
    wxRect rect(0, 0, w, h);
    if (w > h)
        rect.width = w / count;
    else
        rect.height = h / count;
    return rect;
}
}

void SplitBitmapStrip(wxBitmap* out, int count, const wxBitmap& strip, int* tileWidth, int* tileHeight)
{
    const int w = strip.IsOk() ? strip.GetWidth() : 0;
    const int h = strip.IsOk() ? strip.GetHeight() : 0;
    wxRect rect = FirstTile(w, h, count);
    const bool alongWidth = w > h;
    // The toolkit's sub-bitmap of a masked bitmap reads past the end of the
    // mask when the tile's row length is not a multiple of four; masked
    // strips are cut as images instead.
    const bool masked = strip.IsOk() && strip.GetMask();
    const wxImage image = masked ? strip.ConvertToImage() : wxImage();
    for (int i = 0; i < count; i++) {
        if (rect.width <= 0 || rect.height <= 0)
            out[i] = wxBitmap();
        else if (masked)
            out[i] = wxBitmap(image.GetSubImage(rect));
        else
            out[i] = strip.GetSubBitmap(rect);
        if (alongWidth)
            rect.x += rect.width;
        else
            rect.y += rect.height;
    }
    if (tileWidth)
        *tileWidth = rect.width;
    if (tileHeight)
        *tileHeight = rect.height;
}

bool XpmSize(const char* const* xpm, int* width, int* height)
{
    int w = 0, h = 0;
    if (!xpm || !xpm[0] || std::sscanf(xpm[0], "%d %d", &w, &h) != 2)
        return false;
    *width = w;
    *height = h;
    return true;
}

void CutXpmStrip(wxBitmap* out, int count, const char* const* xpm, int* tileWidth, int* tileHeight)
{
    if (bitmapsEnabled) {
        SplitBitmapStrip(out, count, wxBitmap(xpm), tileWidth, tileHeight);
        return;
    }
    int w = 0, h = 0;
    XpmSize(xpm, &w, &h);
    const wxRect rect = FirstTile(w, h, count);
    for (int i = 0; i < count; i++)
        out[i] = wxBitmap();
    if (tileWidth)
        *tileWidth = rect.width;
    if (tileHeight)
        *tileHeight = rect.height;
}
