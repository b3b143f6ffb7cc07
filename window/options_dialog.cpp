/*
 * Builds the options dialog from the global option values and writes them back only when the user
 * presses OK. The constructor lays the controls out in framed groups, fills them from the
 * settings, and disables those that the game type or the current board rules out. The change
 * handlers keep the icon legend and the Logical check in step with the selections. RunModal stores
 * each control's value except a disabled Logical or Wrap-around check, so values forced only for
 * display never replace the stored ones.
 */
#include "window/options_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "window/group_frame.h"
#include "window/images.h"

// The start box and the wrap check share a handler because the start icon depends on both; the
// counter box and the marks check share one for the same reason. Logical, Marking and Opening have
// no icon, so no handler.
wxBEGIN_EVENT_TABLE(OptionsDialog, wxDialog)
    EVT_RADIOBOX(OptionsDialog::IdStart, OptionsDialog::OnStartChange)
    EVT_RADIOBOX(OptionsDialog::IdCounter, OptionsDialog::OnCounterChange)
    EVT_CHECKBOX(OptionsDialog::IdOpened, OptionsDialog::OnFinishChange)
    EVT_CHECKBOX(OptionsDialog::IdMarked, OptionsDialog::OnFinishChange)
    EVT_CHECKBOX(OptionsDialog::IdMarks, OptionsDialog::OnCounterChange)
    EVT_CHECKBOX(OptionsDialog::IdTracking, OptionsDialog::OnTrackingChange)
    EVT_CHECKBOX(OptionsDialog::IdWrap, OptionsDialog::OnStartChange)
    EVT_CHECKBOX(OptionsDialog::IdClearing, OptionsDialog::OnClearingChange)
wxEND_EVENT_TABLE()

namespace {

// One label per start value up to StartPerimeter, in the order of the values, so a selection index
// is the stored value itself.
const wxString* StartLabels()
{
    static const wxString labels[] = {"&None", "&Displace", "&Blank", "&Perimeter"};
    return labels;
}

// One label per counter value up to CounterUpdate, so the selection is stored as it stands.
const wxString* CounterLabels()
{
    static const wxString labels[] = {"Norm&al", "&Remove", "&Update"};
    return labels;
}

// A stored value used as an index; out of range (a damaged settings file)
// it falls back to the first item.
int Item(int value, int count)
{
    return value >= 0 && value < count ? value : 0;
}

// Sizer borders cannot be negative: with a small font, c - 2 can drop below zero and becomes 0
// here.
int Gap(int pixels)
{
    return pixels > 0 ? pixels : 0;
}

// The toolkit sizes a titled frame by its contents alone and cuts off a
// longer title: the frame is kept as wide as its title.
void KeepTitleWhole(wxStaticBoxSizer* sizer)
{
    const wxStaticBox* box = sizer->GetStaticBox();
    const int width = box->GetTextExtent(box->GetLabelText()).x + box->GetCharWidth();
    sizer->SetMinSize(wxSize(width, -1));
}

}  // namespace

OptionsDialog::OptionsDialog()
    : wxDialog(nullptr, wxID_ANY, "Options")
{
    // Half the character height sets the spacing in each frame; with a 17-pixel font, c is 8, so a
    // frame's first check gets 7 pixels above and its last gets 6 below.
    const int c = GetCharHeight() / 2;
    const wxSize iconSize(14, 14);

    startBox = new wxRadioBox(this, IdStart, "Starting Condition", wxDefaultPosition, wxDefaultSize, 4,
                              StartLabels(), 1, wxRA_SPECIFY_COLS);

    auto* finishSizer = GroupSizer(wxVERTICAL, this, "Finishing Condition");
    wxStaticBox* finishFrame = finishSizer->GetStaticBox();
    openedCheck = new wxCheckBox(finishFrame, IdOpened, "&Opened");
    markedCheck = new wxCheckBox(finishFrame, IdMarked, "&Marked");
    finishSizer->Add(openedCheck, 0, wxTOP, Gap(c - 1));
    finishSizer->Add(markedCheck, 0, wxTOP | wxBOTTOM, Gap(c));

    counterBox = new wxRadioBox(this, IdCounter, "Mine Counter", wxDefaultPosition, wxDefaultSize, 3,
                                CounterLabels(), 1, wxRA_SPECIFY_COLS);

    auto* generalSizer = GroupSizer(wxVERTICAL, this, "General");
    wxStaticBox* generalFrame = generalSizer->GetStaticBox();
    logicalCheck = new wxCheckBox(generalFrame, IdLogical, "&Logical");
    marksCheck = new wxCheckBox(generalFrame, IdMarks, "Marks &counter");
    trackingCheck = new wxCheckBox(generalFrame, IdTracking, "&Tracking");
    wrapCheck = new wxCheckBox(generalFrame, IdWrap, "&Wrap-around");
    generalSizer->Add(logicalCheck, 0, wxTOP, Gap(c - 1));
    generalSizer->Add(marksCheck, 0, wxTOP, Gap(c));
    generalSizer->Add(trackingCheck, 0, wxTOP | wxBOTTOM, Gap(c));
    generalSizer->Add(wrapCheck, 0, wxBOTTOM, Gap(c - 2));

    auto* autoSizer = GroupSizer(wxVERTICAL, this, "Automatic");
    wxStaticBox* autoFrame = autoSizer->GetStaticBox();
    clearingCheck = new wxCheckBox(autoFrame, IdClearing, "Cl&earing");
    markingCheck = new wxCheckBox(autoFrame, IdMarking, "Markin&g");
    openingCheck = new wxCheckBox(autoFrame, IdOpening, "Open&ing");
    autoSizer->Add(clearingCheck, 0, wxTOP, Gap(c - 1));
    autoSizer->Add(markingCheck, 0, wxTOP | wxBOTTOM, Gap(c));
    autoSizer->Add(openingCheck, 0, wxBOTTOM, Gap(c - 2));

    // Only the two finish bits are kept, so the value always indexes the four finish icons; with
    // both bits set it is 3.
    const int finish = optFinish & (FinishOpened | FinishMarked);
    const int counter = Item(optCounter, CounterUpdate + 1);
    auto* legendSizer = GroupSizer(wxHORIZONTAL, this, "Icon Legend");
    wxStaticBox* legendFrame = legendSizer->GetStaticBox();
    // Created empty because the picture depends on the wrap check, whose value is only settled at
    // the end of the constructor.
    startIcon = new wxStaticBitmap(legendFrame, wxID_ANY, wxNullBitmap, wxDefaultPosition, iconSize);
    finishIcon = new wxStaticBitmap(legendFrame, wxID_ANY, finishIcons[finish], wxDefaultPosition, iconSize);
    counterIcon =
        new wxStaticBitmap(legendFrame, wxID_ANY, counterIcons[optMarks][counter], wxDefaultPosition, iconSize);
    trackingIcon =
        new wxStaticBitmap(legendFrame, wxID_ANY, trackingIcons[optTracking], wxDefaultPosition, iconSize);
    clearingIcon =
        new wxStaticBitmap(legendFrame, wxID_ANY, clearingIcons[optAutoClear], wxDefaultPosition, iconSize);
    // The start icon keeps its place while hidden, so the others never move.
    legendSizer->Add(startIcon, 0, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 4);
    for (wxStaticBitmap* icon : {finishIcon, counterIcon, trackingIcon, clearingIcon})
        legendSizer->Add(icon, 0, wxTOP | wxBOTTOM | wxRIGHT, 4);

    for (wxStaticBoxSizer* frame : {finishSizer, generalSizer, autoSizer, legendSizer})
        KeepTitleWhole(frame);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(startBox, 0, wxEXPAND);
    left->Add(finishSizer, 0, wxEXPAND | wxTOP | wxBOTTOM, 8);
    left->Add(counterBox, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(generalSizer, 0, wxEXPAND);
    right->Add(autoSizer, 0, wxEXPAND | wxTOP | wxBOTTOM, 8);
    right->Add(legendSizer, 0, wxEXPAND);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left);
    columns->AddSpacer(8);
    columns->Add(right);

    // While a game runs the dialog has no OK button, so RunModal returns false and nothing is
    // stored.
    const bool running = currentBoard && currentBoard->GetState() == GameRunning;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
    if (wxSizer* buttons = CreateButtonSizer(running ? wxCANCEL : wxOK | wxCANCEL))
        top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 8);
    SetSizerAndFit(top);

    // Clamped the same way as the counter, so a bad stored value selects None.
    const int start = Item(optStart, StartPerimeter + 1);
    startBox->SetSelection(start);
    openedCheck->SetValue((finish & FinishOpened) != 0);
    markedCheck->SetValue((finish & FinishMarked) != 0);
    counterBox->SetSelection(counter);
    marksCheck->SetValue(optMarks);
    trackingCheck->SetValue(optTracking);
    clearingCheck->SetValue(optAutoClear);
    markingCheck->SetValue(optAutoMark);
    openingCheck->SetValue(optAutoOpen);

    // In the Cross game, Logical is shown ticked and Wrap-around unticked, but both are disabled,
    // so RunModal keeps their stored values. The start icon stays empty and the finish icon is
    // cleared.
    if (optGame == GameCross) {
        // The Cross game has its own start and end.
        startBox->Disable();
        markedCheck->Disable();
        openedCheck->Disable();
        logicalCheck->SetValue(true);
        logicalCheck->Disable();
        wrapCheck->SetValue(false);
        wrapCheck->Disable();
        finishIcon->SetBitmap(wxNullBitmap);
        return;
    }
    // Perimeter can be chosen only when the board's mine limit for a perimeter start reaches the
    // current size's mine count.
    if (currentBoard) {
        const LevelSize& size = currentBoard->currentSize;
        startBox->Enable(StartPerimeter, currentBoard->MineLimit(size, GameNormal, StartPerimeter) >= size.mines);
    }
    // None and Displace starts do not allow Logical; Blank and Perimeter show the stored value.
    if (start < StartBlank) {
        logicalCheck->SetValue(false);
        logicalCheck->Disable();
    } else {
        logicalCheck->SetValue(optLogical);
    }
    // With no board, or one that cannot wrap, the check is shown off and disabled, so RunModal
    // leaves optWraparound as it was.
    if (currentBoard && currentBoard->CanWrap()) {
        wrapCheck->SetValue(optWraparound);
    } else {
        wrapCheck->SetValue(false);
        wrapCheck->Disable();
    }
    // There are only three start icons, so a Perimeter start leaves the icon empty.
    if (start != StartPerimeter)
        startIcon->SetBitmap(startIcons[wrapCheck->GetValue()][start]);
}

bool OptionsDialog::RunModal()
{
    if (ShowModal() != wxID_OK)
        return false;
    // The start before a switch to Perimeter is kept; while the stored start is already Perimeter,
    // the earlier one is not overwritten.
    if (optStart != StartPerimeter)
        optPrevStart = optStart;
    optStart = startBox->GetSelection();
    // Opened goes in bit 0 and Marked in bit 1, the same packing that indexes finishIcons.
    optFinish = openedCheck->GetValue() | markedCheck->GetValue() << 1;
    optCounter = counterBox->GetSelection();
    // A disabled Logical check only shows a forced value, so it is not stored.
    if (logicalCheck->IsThisEnabled())
        optLogical = logicalCheck->GetValue();
    optMarks = marksCheck->GetValue();
    optTracking = trackingCheck->GetValue();
    if (wrapCheck->IsThisEnabled())
        optWraparound = wrapCheck->GetValue();
    optAutoClear = clearingCheck->GetValue();
    optAutoMark = markingCheck->GetValue();
    optAutoOpen = openingCheck->GetValue();
    // Called once every option is stored, so the board sees the new values.
    if (currentBoard)
        currentBoard->RelinkPerimeter();
    return true;
}

void OptionsDialog::OnStartChange(wxCommandEvent&)
{
    const int start = startBox->GetSelection();
    // The icon is hidden rather than cleared; its space stays reserved, so the other legend icons
    // do not shift.
    if (start == StartPerimeter) {
        startIcon->Hide();
        logicalCheck->SetValue(optLogical);
        logicalCheck->Enable();
        return;
    }
    // A change to the wrap check also arrives here, so the icon always matches the current wrap
    // value.
    startIcon->SetBitmap(startIcons[wrapCheck->GetValue()][start]);
    startIcon->Show();
    if (start < StartBlank) {
        logicalCheck->SetValue(false);
        logicalCheck->Disable();
    } else {
        // Each return to a start that allows Logical reloads the stored value, so a tick made in
        // this dialog is lost after passing through None or Displace.
        logicalCheck->SetValue(optLogical);
        logicalCheck->Enable();
    }
}

void OptionsDialog::OnFinishChange(wxCommandEvent&)
{
    finishIcon->SetBitmap(finishIcons[openedCheck->GetValue() | markedCheck->GetValue() << 1]);
}

void OptionsDialog::OnCounterChange(wxCommandEvent&)
{
    // The marks check picks the row and the counter selection picks the column.
    counterIcon->SetBitmap(counterIcons[marksCheck->GetValue()][counterBox->GetSelection()]);
}

void OptionsDialog::OnTrackingChange(wxCommandEvent&)
{
    trackingIcon->SetBitmap(trackingIcons[trackingCheck->GetValue()]);
}

void OptionsDialog::OnClearingChange(wxCommandEvent&)
{
    clearingIcon->SetBitmap(clearingIcons[clearingCheck->GetValue()]);
}
