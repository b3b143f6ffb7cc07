#pragma once

#include <wx/dialog.h>

class wxCheckBox;

// The master sound switch and one switch per sound. On OK the switches are
// stored and the sounds reloaded.
class SoundDialog : public wxDialog {
public:
    SoundDialog();

    // Shows the dialog; on OK stores the five switches and reloads the sounds.
    void RunModal();

    wxCheckBox* soundCheck;
    wxCheckBox* winCheck;
    wxCheckBox* openCheck;
    wxCheckBox* dieCheck;
    wxCheckBox* markCheck;
};
