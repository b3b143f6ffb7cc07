#pragma once

#include <wx/dialog.h>

#include "engine/cell.h"

class Board;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

// Sets the Custom size of the board in play: width, height and mines with
// their difficulty and density, the board's five sizes, the values last shown
// and the saved layouts as starting points; saves and deletes layouts. The
// Custom size changes only on OK.
class CustomSizeDialog : public wxDialog {
public:
    CustomSizeDialog();

    // Shows the dialog; on OK stores the values, kept within the ranges, as
    // the board's Custom size and returns true.
    bool RunModal();

    // Brings the ranges, texts, selection and buttons up to the spin values.
    void SyncControls();
    void OnSpin(wxSpinEvent& event);
    // A number typed into a spin control.
    void OnSpinText(wxCommandEvent& event);
    // Puts a size into the spin controls: height, then width, then mines,
    // each after the ranges have followed the values before it.
    void SetValues(const LevelSize& size);
    // Keeps the shown values as "Previous" unless they are one of the
    // board's five sizes.
    void RememberPrevious();
    void OnChoice(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    // The three spin values.
    LevelSize Values() const;
    // The board's five sizes in the order of the choice entries 1 to 5, the
    // Custom and Random sizes as shown.
    const LevelSize& FiveSizes(int i) const;

    wxSpinCtrl* widthSpin = nullptr;
    wxSpinCtrl* heightSpin = nullptr;
    wxSpinCtrl* minesSpin = nullptr;
    wxStaticText* difficultyText = nullptr;
    wxStaticText* densityText = nullptr;
    wxChoice* levelChoice = nullptr;
    wxButton* saveButton = nullptr;
    wxButton* deleteButton = nullptr;
    LevelSize previousSize;
    // The board's Custom and Random sizes within what it allows now.
    LevelSize customShown;
    LevelSize randomShown;

    // Control ids.
    enum {
        IdWidth = 1100,
        IdHeight = 1101,
        IdMines = 1102,
        IdChoice = 1103,
        IdSave = 1104,
        IdDelete = 1105,
    };
    // Entries of the choice before the saved layouts.
    enum { FirstLayoutEntry = 6 };

private:
    // Sets the width range of the hexagon-shaped field for a height.
    void FollowHeight(int height);

    wxDECLARE_EVENT_TABLE();
};

// Runs the dialog for the board in play; installed as runCustomSizeDialog.
bool RunCustomSizeDialog(Board& board);

// A yes/no question under the caption "Confirm"; installed as confirmHook.
bool ConfirmWithMessageBox(const std::string& message);
