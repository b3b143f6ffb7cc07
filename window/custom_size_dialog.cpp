#include "window/custom_size_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "engine/board.h"
#include "engine/hexagon_board.h"
#include "engine/settings.h"

wxBEGIN_EVENT_TABLE(CustomSizeDialog, wxDialog)
    EVT_SPINCTRL(wxID_ANY, CustomSizeDialog::OnSpin)
    EVT_TEXT(wxID_ANY, CustomSizeDialog::OnSpinText)
    EVT_CHOICE(CustomSizeDialog::IdChoice, CustomSizeDialog::OnChoice)
    EVT_BUTTON(CustomSizeDialog::IdSave, CustomSizeDialog::OnSave)
    EVT_BUTTON(CustomSizeDialog::IdDelete, CustomSizeDialog::OnDelete)
wxEND_EVENT_TABLE()

namespace {

wxString Text(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// Changes a spin control's range only when it differs: setting a range
// rewrites the control's text from the last value the toolkit took, which
// would undo what was typed since: a typed number is kept, within the range.
void SetSpinRange(wxSpinCtrl* spin, int lo, int hi)
{
    if (spin->GetMin() == lo && spin->GetMax() == hi)
        return;
    long typed = 0;
    const bool hasTyped = spin->GetTextValue().ToLong(&typed);
    spin->SetRange(lo, hi);
    if (hasTyped)
        spin->SetValue(static_cast<int>(std::clamp<long>(typed, lo, hi)));
}

}  // namespace

CustomSizeDialog::CustomSizeDialog()
    : wxDialog(nullptr, wxID_ANY, "Custom"),
      customShown(currentBoard->customSize),
      randomShown(currentBoard->randomSize)
{
    Board& board = *currentBoard;
    // A stored size larger than what the board allows now is shown fitted;
    // it changes only as the player accepts it.
    for (LevelSize* stored : {&customShown, &randomShown}) {
        board.FitsLimits(*stored);
        board.ClampMines(*stored);
    }
    previousSize = customShown;

    levelChoice = new wxChoice(this, IdChoice);
    for (const char* entry : {"Previous", "Beginner", "Intermediate", "Expert", "Custom", "Random"})
        levelChoice->Append(entry);
    for (const std::string& text : board.layoutNames)
        levelChoice->Append(Text(text));

    auto* grid = new wxFlexGridSizer(2, 4, 4);
    if (auto* hex = dynamic_cast<HexagonalBoard*>(&board))
        hex->MaxWidthForHeight(customShown.height);
    const int spinWidth = 6 * GetCharWidth() + 16;
    // Each control is measured with the widest range it can get: the
    // toolkit's control wants room for the digits of its largest value.
    auto spin = [&](int id, const char* label, int lo, int hi, int value, int widest) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        auto* control = new wxSpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                       lo, std::max(hi, widest), value);
        // Toolkit spin controls need more room than the arrows of old.
        control->SetMinSize(wxSize(std::max(spinWidth, control->GetBestSize().x), -1));
        control->SetRange(lo, hi);
        control->SetValue(value);
        grid->Add(control);
        return control;
    };
    const int mostCells = board.CellCount(LevelSize{board.maxWidth, board.maxHeight, 0});
    // The hexagon-shaped field's width range changes with the height.
    widthSpin = spin(IdWidth, "&Width:", board.minWidth, board.maxWidth, customShown.width,
                     std::max(board.maxWidth, 99));
    heightSpin = spin(IdHeight, "&Height:", board.minHeight, board.maxHeight, customShown.height, board.maxHeight);
    minesSpin = spin(IdMines, "&Mines:", 1, std::max(1, customShown.mines), customShown.mines, mostCells);
    auto text = [&](const char* label) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_RIGHT);
        auto* value = new wxStaticText(this, wxID_ANY, wxEmptyString);
        grid->Add(value, 0, wxLEFT, GetCharWidth());
        return value;
    };
    difficultyText = text("Difficulty:");
    densityText = text("Density:");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    saveButton = new wxButton(this, IdSave, "&Save");
    deleteButton = new wxButton(this, IdDelete, "&Delete");
    buttons->Add(saveButton, 0, wxRIGHT, 6);
    buttons->Add(deleteButton);

    SyncControls();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(levelChoice, 0, wxEXPAND | wxALL, 5);
    top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizerAndFit(top);
}

const LevelSize& CustomSizeDialog::FiveSizes(int i) const
{
    const Board& b = *currentBoard;
    const LevelSize* sizes[] = {&b.beginnerSize, &b.intermediateSize, &b.expertSize, &customShown, &randomShown};
    return *sizes[i];
}

LevelSize CustomSizeDialog::Values() const
{
    return LevelSize{widthSpin->GetValue(), heightSpin->GetValue(), minesSpin->GetValue()};
}

void CustomSizeDialog::FollowHeight(int height)
{
    if (auto* hex = dynamic_cast<HexagonalBoard*>(currentBoard))
        SetSpinRange(widthSpin, hex->minWidth, hex->MaxWidthForHeight(height));
}

void CustomSizeDialog::SyncControls()
{
    Board& board = *currentBoard;
    const int h = heightSpin->GetValue();
    FollowHeight(h);
    LevelSize s{widthSpin->GetValue(), h, 0};
    SetSpinRange(minesSpin, 1, std::max(1, board.MineLimit(s, optGame, optStart)));
    s.mines = minesSpin->GetValue();
    const double cellsPerMine = CellsPerMine(s);
    difficultyText->SetLabel(wxString::Format("%.3g", cellsPerMine));
    densityText->SetLabel(wxString::Format("%.5f", 1.0 / cellsPerMine));

    int sel = FindLayout(board.layoutNames, s);
    if (sel >= 0) {
        sel += FirstLayoutEntry;
    } else {
        for (int i = 0; i < 5 && sel < 0; i++)
            if (s == FiveSizes(i))
                sel = i + 1;
        if (sel < 0 && s == previousSize)
            sel = 0;
    }
    saveButton->Enable(sel == -1 || sel == 0 || sel == 4 || sel == 5);
    deleteButton->Enable(sel >= FirstLayoutEntry);
    levelChoice->SetSelection(sel);
}

void CustomSizeDialog::OnSpin(wxSpinEvent&)
{
    SyncControls();
}

void CustomSizeDialog::OnSpinText(wxCommandEvent& event)
{
    // The toolkit reports a typed number only when the control loses the
    // focus, if at all; the texts follow every key. Not while the dialog is
    // being built, and not for a number still being typed (empty, or below
    // the control's least value), which would take the mines range down
    // with it on the way.
    auto* spin = dynamic_cast<wxSpinCtrl*>(event.GetEventObject());
    long typed = 0;
    if (!deleteButton || !spin || !event.GetString().ToLong(&typed) || typed < spin->GetMin())
        return;
    SyncControls();
}

void CustomSizeDialog::SetValues(const LevelSize& size)
{
    // The height first: on the hexagon-shaped field it decides the width range.
    heightSpin->SetValue(size.height);
    SyncControls();
    widthSpin->SetValue(size.width);
    SyncControls();
    minesSpin->SetValue(size.mines);
    SyncControls();
}

void CustomSizeDialog::RememberPrevious()
{
    const LevelSize s = Values();
    for (int i = 0; i < 5; i++)
        if (s == FiveSizes(i))
            return;
    previousSize = s;
}

void CustomSizeDialog::OnChoice(wxCommandEvent& event)
{
    const int sel = event.GetSelection();
    LevelSize s;
    if (sel == 0) {
        s = previousSize;
    } else if (sel >= 1 && sel <= 5) {
        s = FiveSizes(sel - 1);
    } else if (sel >= FirstLayoutEntry) {
        if (ParseLayout(currentBoard->layoutNames, sel - FirstLayoutEntry, s) != 3)
            return;
    } else {
        return;
    }
    RememberPrevious();
    SetValues(s);
}

void CustomSizeDialog::OnSave(wxCommandEvent&)
{
    std::vector<std::string>& list = currentBoard->layoutNames;
    const int i = AddLayout(list, Values());
    if (i < 0)
        return;
    levelChoice->Insert(Text(list[i]), i + FirstLayoutEntry);
    saveButton->Disable();
    deleteButton->Enable();
}

void CustomSizeDialog::OnDelete(wxCommandEvent&)
{
    const int i = DeleteLayout(currentBoard->layoutNames, Values());
    if (i < 0)
        return;
    levelChoice->Delete(i + FirstLayoutEntry);
    saveButton->Enable();
    deleteButton->Disable();
}

bool CustomSizeDialog::RunModal()
{
    if (ShowModal() != wxID_OK)
        return false;
    // Once more within the ranges, whatever the controls let through.
    Board& board = *currentBoard;
    LevelSize s = Values();
    board.FitsLimits(s);
    board.ClampMines(s);
    board.customSize = s;
    return true;
}

bool RunCustomSizeDialog(Board&)
{
    CustomSizeDialog dialog;
    return dialog.RunModal();
}

bool ConfirmWithMessageBox(const std::string& message)
{
    return wxMessageBox(Text(message), "Confirm", wxYES_NO, nullptr) == wxYES;
}
