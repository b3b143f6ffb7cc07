/*
 * Checks the custom size dialog against a board set up by BoardFixture: the entry it opens on, the
 * difficulty and density texts, the mines and width ranges, the Previous entry, saving and
 * deleting layouts, and what OK and Cancel leave in board->customSize. For each test the fixture
 * points confirmHook at ConfirmWithMessageBox, so the delete confirmation appears as a message box
 * that wxTEST_DIALOG can answer, and it puts the earlier hook back afterwards. Spin, Choose and
 * Press hand change events straight to the controls, so the dialog's handlers run as if a player
 * had used them, without the dialog being shown.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include "engine/hexagon_board.h"
#include "engine/square_board.h"
#include "frame_support.h"
#include "game_runner.h"
#include "gui_support.h"
#include "unit/test_support.h"
#include "window/custom_size_dialog.h"

namespace {

// Runs each test on a square or a hexagonal board; Style is passed on to BoardFixture unchanged.
template <class Style>
class DialogFixture : public BoardFixture<Style> {
protected:
    void SetUp() override
    {
        BoardFixture<Style>::SetUp();
        // The hook is a global, so the one in place is kept here for TearDown to restore, and
        // later tests see it again.
        oldConfirm = confirmHook;
        confirmHook = ConfirmWithMessageBox;
    }
    void TearDown() override
    {
        confirmHook = oldConfirm;
        // Restored before the base teardown, the reverse of the order in SetUp.
        BoardFixture<Style>::TearDown();
    }

    // Setting the value alone raises no wxEVT_SPINCTRL, so the event is built and sent by hand
    // with the new value as its position; the dialog then redoes its texts and ranges as it does
    // after an arrow click.
    static void Spin(wxSpinCtrl* spin, int value)
    {
        spin->SetValue(value);
        wxSpinEvent ev(wxEVT_SPINCTRL, spin->GetId());
        ev.SetEventObject(spin);
        ev.SetPosition(value);
        spin->ProcessWindowEvent(ev);
    }
    // As with Spin, SetSelection raises no wxEVT_CHOICE, so the event is sent with the entry as
    // its int, which is what the event's GetSelection reports to the handler.
    static void Choose(CustomSizeDialog& dlg, int entry)
    {
        dlg.levelChoice->SetSelection(entry);
        wxCommandEvent ev(wxEVT_CHOICE, dlg.levelChoice->GetId());
        ev.SetEventObject(dlg.levelChoice);
        ev.SetInt(entry);
        dlg.levelChoice->ProcessWindowEvent(ev);
    }
    // Sends the click event straight to the button, so its handler runs while the dialog is hidden
    // and not modal.
    static void Press(wxButton* button)
    {
        wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
        ev.SetEventObject(button);
        button->ProcessWindowEvent(ev);
    }
    // Lists the level choice's labels as UTF-8 strings, so a whole list can be compared against
    // std::string literals.
    static std::vector<std::string> Entries(const CustomSizeDialog& dlg)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < dlg.levelChoice->GetCount(); i++)
            out.push_back(dlg.levelChoice->GetString(i).utf8_string());
        return out;
    }

    // The confirmHook that was in place before SetUp, restored by TearDown.
    bool (*oldConfirm)(const std::string&) = nullptr;
};

using SquareDialogTest = DialogFixture<SquareBoard>;
using HexagonalDialogTest = DialogFixture<HexagonalBoard>;

// The entries are Previous, the five levels, then the saved layouts in sorted order, so 12 x 8
// lands at 6 and 20 x 10 at 7 although they were added the other way round.
TEST_F(SquareDialogTest, OpeningSelection)
{
    Layout(9, 9, 10);
    AddLayout(board->layoutNames, {20, 10, 30});
    AddLayout(board->layoutNames, {12, 8, 15});
    // For each stored Custom size, this gives the entry the dialog opens on and which of Save and
    // Delete it enables. A saved layout's size selects that layout and can only be deleted.
    // Beginner's or Expert's size selects the level and allows neither. 25 x 12 with 40 mines
    // matches nothing, so it opens on Custom (4) with Save enabled.
    struct Case {
        LevelSize custom;
        int selection;
        bool save, del;
    } cases[] = {
        {{20, 10, 30}, 7, false, true},
        {{12, 8, 15}, 6, false, true},
        {{9, 9, 10}, 1, false, false},
        {{30, 16, 99}, 3, false, false},
        {{25, 12, 40}, 4, true, false},
    };
    for (const Case& c : cases) {
        board->customSize = c.custom;
        CustomSizeDialog dlg;
        EXPECT_EQ(dlg.levelChoice->GetSelection(), c.selection) << LevelText(c.custom, false);
        EXPECT_EQ(dlg.saveButton->IsEnabled(), c.save) << LevelText(c.custom, false);
        EXPECT_EQ(dlg.deleteButton->IsEnabled(), c.del) << LevelText(c.custom, false);
        // A stored size within the limits is shown as it is.
        EXPECT_EQ(dlg.Values(), c.custom);
    }
    board->customSize = {20, 10, 30};
    CustomSizeDialog dlg;
    EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"Previous", "Beginner", "Intermediate", "Expert", "Custom",
                                                      "Random", "12 x   8,    15 mines", "20 x 10,    30 mines"}));
    EXPECT_EQ(dlg.GetTitle(), "Custom");
}

TEST_F(SquareDialogTest, DifficultyDensityAndMinesRange)
{
    Layout(30, 16, 99);
    board->customSize = {9, 9, 10};
    optStart = StartDisplace;
    CustomSizeDialog dlg;
    // Difficulty is cells per mine to three significant digits, and density is mines per cell to
    // five decimals: 9 x 9 with 10 gives 81 / 10 = 8.1 and 10 / 81 = 0.12346.
    EXPECT_EQ(dlg.difficultyText->GetLabel(), "8.1");
    EXPECT_EQ(dlg.densityText->GetLabel(), "0.12346");
    // Under StartDisplace at most half the cells may be mines: 81 / 2 rounds down to 40.
    EXPECT_EQ(dlg.minesSpin->GetMax(), 40);
    dlg.SetValues({30, 16, 99});
    // 30 x 16 with 99 mines: 480 / 99 = 4.85 and 99 / 480 = 0.20625, and the values select Expert.
    EXPECT_EQ(dlg.difficultyText->GetLabel(), "4.85");
    EXPECT_EQ(dlg.densityText->GetLabel(), "0.20625");
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 3);

    // The range follows the rules and the size at every change.
    optStart = StartBlank;
    optLogical = true;
    dlg.SetValues({9, 9, 10});
    // With a blank start and optLogical, nine cells are kept free: 81 - 9 = 72, and 72 / 81 =
    // 0.88889 once the mines reach it.
    EXPECT_EQ(dlg.minesSpin->GetMax(), 72);
    Spin(dlg.minesSpin, 72);
    EXPECT_EQ(dlg.densityText->GetLabel(), "0.88889");
    // Width 8 makes 72 cells, so the limit drops to 63 and the 72 mines are cut to it; 8 x 9 with
    // 63 mines matches no entry, so nothing is selected and Save is enabled.
    Spin(dlg.widthSpin, 8);
    EXPECT_EQ(dlg.minesSpin->GetMax(), 63);
    EXPECT_EQ(dlg.minesSpin->GetValue(), 63);
    EXPECT_EQ(dlg.levelChoice->GetSelection(), -1);
    EXPECT_TRUE(dlg.saveButton->IsEnabled());
}

// Numbers typed with the keyboard, as a player does, not only the arrows.
TEST_F(SquareDialogTest, TypedNumbersUpdateTheTextsAndRanges)
{
    Layout(9, 9, 10);
    board->customSize = {9, 9, 10};
    optStart = StartDisplace;
    CustomSizeDialog dlg;
    // The dialog is shown and raised so the simulated keystrokes reach its controls.
    dlg.Show();
    dlg.Raise();
    wxUIActionSimulator sim;
    // Focuses a control, waits until it has the focus, and selects all its text so typing replaces
    // it. It then types and lets the resulting events run.
    const auto type = [&](wxSpinCtrl* spin, const char* text) {
        spin->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == spin; }));
        spin->SetSelection(-1, -1);
        sim.Text(text);
        PumpEvents(150);
    };
    ASSERT_EQ(dlg.minesSpin->GetMax(), 40);
    type(dlg.widthSpin, "20");
    // 20 x 9 with 10 mines gives 180 / 10 = 18 and 10 / 180 = 0.05556; WaitFor polls because the
    // texts change only once the typed events have been handled.
    EXPECT_TRUE(WaitFor([&] { return dlg.difficultyText->GetLabel() == "18"; }))
        << dlg.difficultyText->GetLabel();
    EXPECT_EQ(dlg.densityText->GetLabel(), "0.05556");
    EXPECT_EQ(dlg.levelChoice->GetSelection(), -1);
    EXPECT_TRUE(dlg.saveButton->IsEnabled());
    // The mines range has followed the typed width, so a count above the
    // 9 x 9 limit is taken as typed.
    EXPECT_GE(dlg.minesSpin->GetMax(), 80);
    // Half of 180 is 90, so 80 is within the range, and 180 / 80 = 2.25.
    type(dlg.minesSpin, "80");
    EXPECT_TRUE(WaitFor([&] { return dlg.difficultyText->GetLabel() == "2.25"; }))
        << dlg.difficultyText->GetLabel();
    EXPECT_EQ(dlg.Values(), (LevelSize{20, 9, 80}));
    // Typing the width back down takes the mines down with its range.
    type(dlg.widthSpin, "9");
    // 9 x 9 allows 40, so the 80 mines are cut to 40.
    EXPECT_TRUE(WaitFor([&] { return dlg.Values() == LevelSize{9, 9, 40}; }))
        << LevelText(dlg.Values(), false) << " " << dlg.minesSpin->GetTextValue();
    EXPECT_EQ(dlg.minesSpin->GetMax(), 40);
    dlg.Hide();
}

// The mines control is made for a small Custom size; a large board takes its
// range to four digits, which the toolkit's control needs room for.
TEST_F(SquareDialogTest, SpinControlsHaveRoomForTheirWidestRange)
{
    Layout(9, 9, 10);
    board->maxWidth = 80;
    board->maxHeight = 60;
    board->customSize = {9, 9, 10};
    optStart = StartDisplace;
    CustomSizeDialog dlg;
    // 80 x 60 under StartDisplace allows 4800 / 2 = 2400 mines.
    Spin(dlg.widthSpin, 80);
    Spin(dlg.heightSpin, 60);
    ASSERT_GE(dlg.minesSpin->GetMax(), 1000);
    for (wxSpinCtrl* spin : {dlg.widthSpin, dlg.heightSpin, dlg.minesSpin}) {
        // The best size is cached, so it is dropped first and worked out again from the range now
        // set.
        spin->InvalidateBestSize();
        EXPECT_LE(spin->GetBestSize().x, spin->GetSize().x) << spin->GetId();
    }
}

TEST_F(SquareDialogTest, PreviousExchangesTheValues)
{
    Layout(9, 9, 10);
    board->customSize = {25, 12, 40};
    CustomSizeDialog dlg;
    Spin(dlg.widthSpin, 21);  // 21 x 12, 40 mines: none of the five
    EXPECT_EQ(dlg.levelChoice->GetSelection(), -1);
    // Previous swaps the shown values with previousSize: the stored 25 x 12 comes back, and the 21
    // x 12 that was just edited is kept.
    Choose(dlg, 0);
    EXPECT_EQ(dlg.Values(), (LevelSize{25, 12, 40}));
    EXPECT_EQ(dlg.previousSize, (LevelSize{21, 12, 40}));
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 4);  // the values are the Custom size
    Choose(dlg, 0);
    EXPECT_EQ(dlg.Values(), (LevelSize{21, 12, 40}));
    // The Custom size shown was not remembered, so Previous keeps its values.
    EXPECT_EQ(dlg.previousSize, (LevelSize{21, 12, 40}));
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 0);

    // A level entry loads its size and leaves previousSize alone.
    Choose(dlg, 3);
    EXPECT_EQ(dlg.Values(), board->expertSize);
    EXPECT_EQ(dlg.previousSize, (LevelSize{21, 12, 40}));
}

TEST_F(SquareDialogTest, SaveAndDeleteWithConfirmation)
{
    Layout(9, 9, 10);
    board->customSize = {10, 8, 1};
    CustomSizeDialog dlg;
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 4);
    // Saving names the layout from its size, with padded columns and the singular "mine" for a
    // count of one.
    Press(dlg.saveButton);
    EXPECT_EQ(board->layoutNames, std::vector<std::string>{"10 x   8,      1 mine"});
    EXPECT_EQ(Entries(dlg).back(), "10 x   8,      1 mine");
    EXPECT_FALSE(dlg.saveButton->IsEnabled());
    EXPECT_TRUE(dlg.deleteButton->IsEnabled());
    EXPECT_EQ(dlg.levelChoice->GetStringSelection(), "Custom");  // until the next change
    // Spinning to the same count still sends a change, after which the saved layout's entry is
    // selected.
    Spin(dlg.minesSpin, 1);
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 6);

    wxString caption, message;
    // wxTEST_DIALOG answers the confirmation with No and records its caption and text; nothing is
    // deleted and the entry stays.
    wxTEST_DIALOG(Press(dlg.deleteButton), AnswerMessage(wxNO, &caption, &message));
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(message, "Delete the layout \"10 x 8, 1 mine\" and all its records?");
    EXPECT_EQ(board->layoutNames.size(), 1u);
    EXPECT_EQ(dlg.levelChoice->GetCount(), 7u);

    // Yes removes the name, its records and its entry, and Save and Delete swap back.
    wxTEST_DIALOG(Press(dlg.deleteButton), AnswerMessage(wxYES, &caption, &message));
    EXPECT_TRUE(board->layoutNames.empty());
    EXPECT_EQ(board->records.customHead, nullptr);
    EXPECT_EQ(dlg.levelChoice->GetCount(), 6u);
    EXPECT_TRUE(dlg.saveButton->IsEnabled());
    EXPECT_FALSE(dlg.deleteButton->IsEnabled());
}

TEST_F(SquareDialogTest, OkStoresAndCancelKeeps)
{
    Layout(9, 9, 10);
    board->customSize = {25, 12, 40};
    // Each answer gets a new dialog. RunModal reports true only for OK, and only OK writes the
    // shown values to board->customSize.
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        CustomSizeDialog dlg;
        dlg.SetValues({14, 11, 33});
        bool result = false;
        wxTEST_DIALOG(result = dlg.RunModal(), wxExpectDismissableModal<CustomSizeDialog>(answer));
        EXPECT_EQ(result, answer == wxID_OK);
        const LevelSize expected = answer == wxID_OK ? LevelSize{14, 11, 33} : LevelSize{25, 12, 40};
        EXPECT_EQ(board->customSize, expected);
    }
}

TEST_F(SquareDialogTest, AStoredSizeLargerThanTheLimitsIsShownFittedAndStoredOnlyOnOk)
{
    // Small tiles on the 1200 x 800 area: at most 75 x 50, and half of the
    // cells as mines under the Displace start.
    Layout(9, 9, 10);
    const LevelSize stored{200, 120, 9000};
    // 75 x 50 makes 3750 cells, so 1875 mines.
    const LevelSize fitted{75, 50, 1875};
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        board->customSize = stored;
        CustomSizeDialog dlg;
        // The dialog opens on the fitted values with Custom selected, and Cancel leaves the
        // oversized stored size as it was.
        EXPECT_EQ(dlg.Values(), fitted);
        EXPECT_EQ(dlg.levelChoice->GetSelection(), 4);
        bool result = false;
        wxTEST_DIALOG(result = dlg.RunModal(), wxExpectDismissableModal<CustomSizeDialog>(answer));
        EXPECT_EQ(result, answer == wxID_OK);
        EXPECT_EQ(board->customSize, answer == wxID_OK ? fitted : stored);
    }
}

TEST_F(HexagonalDialogTest, WidthRangeFollowsTheHeight)
{
    Layout(5, 6, 10, 0);
    // Room for 50 tiles across: height 21 allows width 30, height 13 width 38.
    maxBoardWidth = 50 * board->tileWidth;
    // The cast gives access to CellCount, which computes the expected difficulty below.
    auto& hex = static_cast<HexagonalBoard&>(*board);
    board->customSize = {30, 21, 100};
    AddLayout(board->layoutNames, {38, 13, 100});
    CustomSizeDialog dlg;
    EXPECT_EQ(dlg.difficultyText->GetLabel(), wxString::Format("%.3g", hex.CellCount({30, 21, 0}) / 100.0));
    EXPECT_EQ(dlg.widthSpin->GetMax(), 30);
    // Each height change works out the width limit again.
    Spin(dlg.heightSpin, 13);
    EXPECT_EQ(dlg.widthSpin->GetMax(), 38);
    Spin(dlg.heightSpin, 21);
    EXPECT_EQ(dlg.widthSpin->GetMax(), 30);

    // A saved layout wider than the range of the height shown.
    Choose(dlg, 6);
    // Loading the layout sets height 13 along with it, so width 38 is accepted.
    EXPECT_EQ(dlg.Values(), (LevelSize{38, 13, 100}));
    EXPECT_EQ(dlg.levelChoice->GetSelection(), 6);
    bool result = false;
    wxTEST_DIALOG(result = dlg.RunModal(), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
    EXPECT_TRUE(result);
    EXPECT_EQ(board->customSize, (LevelSize{38, 13, 100}));

    // A height that came without a change event: OK brings the width into
    // the range of that height.
    dlg.heightSpin->SetValue(21);
    // SetValue sent no event, so the width stays 38 until OK brings it down to the 30 that height
    // 21 allows.
    EXPECT_EQ(dlg.widthSpin->GetValue(), 38);
    wxTEST_DIALOG(result = dlg.RunModal(), wxExpectDismissableModal<CustomSizeDialog>(wxID_OK));
    EXPECT_EQ(board->customSize, (LevelSize{30, 21, 100}));

    // Sides 5 and 6 make 80 cells.
    dlg.SetValues({5, 6, 10});
    // 80 / 10 = 8, and 10 / 80 shows as 0.12500 with five decimals.
    EXPECT_EQ(dlg.difficultyText->GetLabel(), "8");
    EXPECT_EQ(dlg.densityText->GetLabel(), "0.12500");
}

}  // namespace
