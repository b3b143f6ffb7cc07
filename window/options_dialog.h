#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxCommandEvent;
class wxRadioBox;
class wxStaticBitmap;

// The rules of play: starting and finishing conditions, the mine counter,
// the general switches and the automatic actions, with a legend of the option
// icons. Built from the settings; writes them only on OK. While a game runs
// it offers Cancel alone.
class OptionsDialog : public wxDialog {
public:
    OptionsDialog();

    // Shows the dialog; on OK stores every option and returns true.
    bool RunModal();

    void OnStartChange(wxCommandEvent& event);
    void OnFinishChange(wxCommandEvent& event);
    void OnCounterChange(wxCommandEvent& event);
    void OnTrackingChange(wxCommandEvent& event);
    void OnClearingChange(wxCommandEvent& event);

    wxRadioBox* startBox;
    wxCheckBox* openedCheck;
    wxCheckBox* markedCheck;
    wxRadioBox* counterBox;
    wxCheckBox* logicalCheck;
    wxCheckBox* marksCheck;
    wxCheckBox* trackingCheck;
    wxCheckBox* wrapCheck;
    wxCheckBox* clearingCheck;
    wxCheckBox* markingCheck;
    wxCheckBox* openingCheck;
    wxStaticBitmap* startIcon;
    wxStaticBitmap* finishIcon;
    wxStaticBitmap* counterIcon;
    wxStaticBitmap* trackingIcon;
    wxStaticBitmap* clearingIcon;

    // Control ids.
    enum {
        IdStart = 1000,
        IdOpened = 1001,
        IdMarked = 1002,
        IdCounter = 1003,
        IdLogical = 1004,
        IdMarks = 1005,
        IdWrap = 1006,
        IdTracking = 1007,
        IdMarking = 1008,
        IdOpening = 1009,
        IdClearing = 1010,
    };

private:
    wxDECLARE_EVENT_TABLE();
};
