#pragma once

#include <wx/control.h>

// The program's own command event: a right press on the face.
wxDECLARE_EVENT(faceClickEventType, wxCommandEvent);

// The face between the counters: a 24 x 24 button drawn from the face
// pictures. A left click sends a button event, a right press the face's own
// event; the face takes no keyboard focus.
class FaceButton : public wxControl {
public:
    explicit FaceButton(wxWindow* parent);

    // Shows face 1 to 5 (0 is the pressed look).
    void SetFace(int face);

    int face = 4;
    // Drawn pressed: the left button went down here and the pointer is over it.
    bool pressed = false;

    // Takes no keyboard focus.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    wxSize DoGetBestSize() const override { return wxSize(24, 24); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void ShowPressed(bool on);

    bool held = false;  // the left button went down on the face
};

// Id of the face button.
constexpr int FaceButtonId = 1000;
