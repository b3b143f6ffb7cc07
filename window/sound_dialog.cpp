/*
 * Shows the five sound switches as checkboxes and, on OK, stores them and reloads the sounds. The
 * constructor copies optSound and the four per-sound options into the boxes and arranges them: the
 * master box is centred in its own frame, and the four others sit in two frames side by side
 * beneath it. RunModal is the only place the options change, so closing with Cancel or the
 * window's close box leaves every setting and loaded sound as it was.
 */
#include "window/sound_dialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "engine/settings.h"
#include "window/group_frame.h"
#include "window/sound.h"

SoundDialog::SoundDialog()
    : wxDialog(nullptr, wxID_ANY, "Sound")
{
    auto* soundSizer = GroupSizer(wxHORIZONTAL, this);
    auto* leftSizer = GroupSizer(wxVERTICAL, this);
    auto* rightSizer = GroupSizer(wxVERTICAL, this);
    // Untitled frames hold their controls as siblings.

    soundCheck = new wxCheckBox(this, wxID_ANY, "&Sound");
    winCheck = new wxCheckBox(this, wxID_ANY, "&Win");
    dieCheck = new wxCheckBox(this, wxID_ANY, "&Die");
    openCheck = new wxCheckBox(this, wxID_ANY, "&Open");
    markCheck = new wxCheckBox(this, wxID_ANY, "&Mark");
    soundCheck->SetValue(optSound);
    winCheck->SetValue(optWinSound);
    dieCheck->SetValue(optDieSound);
    openCheck->SetValue(optOpenSound);
    markCheck->SetValue(optMarkSound);

    soundSizer->AddStretchSpacer();
    soundSizer->Add(soundCheck, 0, wxALL, 4);
    soundSizer->AddStretchSpacer();
    leftSizer->Add(winCheck, 0, wxALL, 4);
    leftSizer->Add(dieCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    rightSizer->Add(openCheck, 0, wxALL, 4);
    rightSizer->Add(markCheck, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    // The two frames share a row whose minimum width is then given to the master frame above.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(leftSizer);
    row->AddSpacer(8);
    row->Add(rightSizer);
    // Both frames equally wide.
    soundSizer->SetMinSize(wxSize(row->GetMinSize().x, -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(soundSizer, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 8);
    // CreateButtonSizer can return null, so the OK/Cancel row is added only when one was made.
    if (wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL))
        top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 8);
    SetSizerAndFit(top);
}

void SoundDialog::RunModal()
{
    if (ShowModal() != wxID_OK)
        return;
    optSound = soundCheck->GetValue();
    optWinSound = winCheck->GetValue();
    optDieSound = dieCheck->GetValue();
    optOpenSound = openCheck->GetValue();
    optMarkSound = markCheck->GetValue();
    // The reload follows the new switches: a sound switched off is freed, and one whose file
    // cannot be used has its switch turned off again.
    LoadSounds();
}
