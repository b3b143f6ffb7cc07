/*
 * Draws a three-character number from two picture lists shared by every display. The first display
 * made loads both lists, and they stay until ReleaseImages frees them; a display made after that
 * loads them again. SetValue stores the value and format and repaints only the digit area. OnPaint
 * builds the black box, its frame and the digits in an off-screen bitmap and copies that to the
 * window in one draw. DigitText clamps and formats the value, and DrawDigits turns each character
 * into a picture index.
 */
#include "window/digit_display.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "digits.xpm"

wxImageList* largeDigitImages = nullptr;
wxImageList* smallDigitImages = nullptr;

namespace {
constexpr int MinusPicture = 10;
constexpr int BlankPicture = 11;

wxSize ControlSize(bool small)
{
    return small ? wxSize(28, 18) : wxSize(41, 25);
}
}  // namespace

DigitDisplay::DigitDisplay(wxWindow* parent, wxWindowID id, bool small, bool leadingZeros_)
    : smallDigits(small), leadingZeros(leadingZeros_)
{
    if (!largeDigitImages) {
        // Pictures are 13 x 23 and 9 x 16 with no mask; each list adds one strip, which must hold
        // the twelve pictures in the order the header gives.
        largeDigitImages = new wxImageList(13, 23, false, 12);
        smallDigitImages = new wxImageList(9, 16, false, 12);
        largeDigitImages->Add(wxBitmap(large_digits_xpm));
        smallDigitImages->Add(wxBitmap(small_digits_xpm));
    }
    const wxSize size = ControlSize(small);
    Create(parent, id, wxDefaultPosition, size, wxBORDER_NONE, wxDefaultValidator, "control");
    SetInitialSize(size);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DigitDisplay::OnPaint, this);
}

void DigitDisplay::ReleaseImages()
{
    delete largeDigitImages;
    delete smallDigitImages;
    largeDigitImages = smallDigitImages = nullptr;
}

wxSize DigitDisplay::DoGetBestSize() const
{
    const wxSize size = ControlSize(smallDigits);
    CacheBestSize(size);
    return size;
}

wxString DigitDisplay::DigitText(int value, bool zeros)
{
    // Clamping keeps the text at exactly three characters: -150 shows as "-99" and 1234 as "999".
    if (value < -99)
        value = -99;
    else if (value > 999)
        value = 999;
    // With zeros, 7 becomes "007" and -5 becomes "-05"; without them they become "  7" and " -5".
    return wxString::Format(zeros ? "%03d" : "%3d", value);
}

wxRect DigitDisplay::DigitArea() const
{
    // The rectangle covers the three digits as DrawDigits places them: 39 = 3 x 13 from x 1, or 27
    // = 3 x 9 from x 0, both starting one pixel down.
    return smallDigits ? wxRect(0, 1, 27, 16) : wxRect(1, 1, 39, 23);
}

void DigitDisplay::SetValue(int value, bool zeros)
{
    if (value == digitValue && zeros == leadingZeros)
        return;
    digitValue = value;
    leadingZeros = zeros;
    // Only the digits change; the paint handler draws them.
    RefreshRect(DigitArea(), false);
}

void DigitDisplay::DrawDigits(wxDC& dc)
{
    const wxString text = DigitText(digitValue, leadingZeros);
    wxImageList* images = smallDigits ? smallDigitImages : largeDigitImages;
    // Each step equals the picture width, so the digits touch.
    const int step = smallDigits ? 9 : 13;
    int x = smallDigits ? 0 : 1;
    for (wxUniChar ch : text) {
        // The spaces from "%3d", and any other character, draw the blank picture.
        int picture = BlankPicture;
        if (ch == '-')
            picture = MinusPicture;
        else if (ch >= '0' && ch <= '9')
            picture = static_cast<int>(ch - '0');
        images->Draw(picture, dc, x, 1, wxIMAGELIST_DRAW_NORMAL, false);
        x += step;
    }
}

void DigitDisplay::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    // A window squeezed by a screen too small for it may leave none.
    if (w <= 0 || h <= 0)
        return;
    // With the paint background style nothing erases the window first, so this bitmap has to cover
    // the whole client area.
    wxBitmap picture(w, h);
    {
        wxMemoryDC dc(picture);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
        // A sunken frame of one pixel, drawn as one-pixel rectangles.
        dc.SetBrush(*wxLIGHT_GREY_BRUSH);
        dc.DrawRectangle(w - 1, 0, 1, 1);
        dc.DrawRectangle(0, h - 1, 1, 1);
        dc.SetBrush(*wxGREY_BRUSH);
        dc.DrawRectangle(0, 0, w - 1, 1);
        // The small display has no grey left column, because its digits start at x 0.
        if (!smallDigits)
            dc.DrawRectangle(0, 0, 1, h - 1);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(w - 1, 1, 1, h - 1);
        const int left = smallDigits ? 0 : 1;
        dc.DrawRectangle(left, h - 1, w - left, 1);
        dc.SetBrush(wxNullBrush);
        dc.SetPen(wxNullPen);
        DrawDigits(dc);
    }
    // The inner scope ends the memory device before the bitmap is drawn, so the bitmap is no
    // longer selected into it.
    paint.DrawBitmap(picture, 0, 0, false);
}
