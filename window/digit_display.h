#pragma once

#include <wx/control.h>

class wxDC;
class wxImageList;

// A sunken box of three seven-segment digits showing a value from -99 to
// 999, large (13 x 23 digits) or small (9 x 16).
class DigitDisplay : public wxControl {
public:
    DigitDisplay(wxWindow* parent, wxWindowID id, bool small, bool leadingZeros);

    // Shows a value; nothing happens when value and format are those shown.
    void SetValue(int value, bool leadingZeros);
    // Draws the three digits of the value on a device.
    void DrawDigits(wxDC& dc);

    // The value last set, unclamped.
    int digitValue = 0;
    bool smallDigits = false;
    bool leadingZeros = false;

    // The three characters shown for the value: digits, "-" and blanks.
    static wxString DigitText(int value, bool leadingZeros);
    // Frees the digit pictures shared by every display.
    static void ReleaseImages();

    // Takes no keyboard focus.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    // Where the digits lie in the control.
    wxRect DigitArea() const;
};

// The digit pictures: 0 to 9, 10 the minus sign, 11 blank.
extern wxImageList* largeDigitImages;
extern wxImageList* smallDigitImages;
