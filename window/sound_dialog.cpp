#include "window/sound_dialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "engine/settings.h"
#include "window/sound.h"

SoundDialog::SoundDialog()
    : wxDialog(nullptr, wxID_ANY, "Sound")
{
    auto* soundSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, "");
    auto* leftSizer = new wxStaticBoxSizer(wxVERTICAL, this, "");
    auto* rightSizer = new wxStaticBoxSizer(wxVERTICAL, this, "");

    soundCheck = new wxCheckBox(soundSizer->GetStaticBox(), wxID_ANY, "&Sound");
    winCheck = new wxCheckBox(leftSizer->GetStaticBox(), wxID_ANY, "&Win");
    dieCheck = new wxCheckBox(leftSizer->GetStaticBox(), wxID_ANY, "&Die");
    openCheck = new wxCheckBox(rightSizer->GetStaticBox(), wxID_ANY, "&Open");
    markCheck = new wxCheckBox(rightSizer->GetStaticBox(), wxID_ANY, "&Mark");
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
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(leftSizer);
    row->AddSpacer(8);
    row->Add(rightSizer);
    // Both frames equally wide.
    soundSizer->SetMinSize(wxSize(row->GetMinSize().x, -1));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(soundSizer, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 8);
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
    LoadSounds();
}
