/*
 * Implements the face as a control that draws itself and follows the left button. A press captures
 * the mouse and shows the pressed picture. Moving while held shows or drops that look as the
 * pointer enters or leaves. Letting go inside sends wxEVT_BUTTON with the face's id. A right press
 * sends faceClickEventType at once. Losing the capture cancels the press with no click.
 */
#include "window/face_button.h"

#include <wx/dcclient.h>

#include "window/images.h"

wxDEFINE_EVENT(faceClickEventType, wxCommandEvent);

FaceButton::FaceButton(wxWindow* parent)
{
    Create(parent, FaceButtonId, wxDefaultPosition, wxSize(24, 24), wxBORDER_NONE, wxDefaultValidator, "button");
    SetInitialSize(wxSize(24, 24));
    SetBackgroundColour(*wxLIGHT_GREY);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FaceButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &FaceButton::OnLeftDown, this);
    // A fast second press arrives as a double click; binding it too makes it press the button like
    // the first.
    Bind(wxEVT_LEFT_DCLICK, &FaceButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FaceButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &FaceButton::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &FaceButton::OnRightDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &FaceButton::OnRightDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &FaceButton::OnCaptureLost, this);
}

void FaceButton::SetFace(int face_)
{
    face = face_;
    Refresh(false);
}

void FaceButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxBitmap& picture = faceBitmaps[pressed ? 0 : face];
    // A face picture that is not loaded leaves a plain grey square.
    if (picture.IsOk()) {
        dc.DrawBitmap(picture, 0, 0, false);
    } else {
        dc.SetBrush(GetBackgroundColour());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(GetClientRect());
    }
}

void FaceButton::ShowPressed(bool on)
{
    // Skips the repaint when the look does not change.
    if (pressed == on)
        return;
    pressed = on;
    Refresh(false);
}

void FaceButton::OnLeftDown(wxMouseEvent&)
{
    // The capture keeps motion and release coming after the pointer leaves the button; the check
    // stops a second capture that one ReleaseMouse would not undo.
    if (!HasCapture())
        CaptureMouse();
    held = true;
    ShowPressed(true);
}

void FaceButton::OnMotion(wxMouseEvent& event)
{
    if (held)
        ShowPressed(GetClientRect().Contains(event.GetPosition()));
}

void FaceButton::OnLeftUp(wxMouseEvent& event)
{
    if (!held)
        return;
    held = false;
    if (HasCapture())
        ReleaseMouse();
    const bool inside = GetClientRect().Contains(event.GetPosition());
    ShowPressed(false);
    if (inside) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        // Command events go up to the parent windows, so the panel that holds the face gets the
        // click.
        ProcessWindowEvent(click);
    }
}

void FaceButton::OnRightDown(wxMouseEvent&)
{
    // Handled here and not passed on: the button never sees the right press.
    wxCommandEvent click(faceClickEventType, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

void FaceButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    held = false;
    ShowPressed(false);
}
