/*
 * Checks the options dialog against the global opt* settings and a board built by the fixture.
 * Each option picture is replaced by a numbered colour, so IconId can tell which icon a control
 * shows. Tests change controls by sending the same command events a click would send, so the
 * dialog's handlers run. Run then closes the modal dialog with OK or Cancel, and the tests compare
 * the stored settings before and after. A dialog reads the settings when it is built, so every
 * test sets them before constructing it.
 */
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/testing.h>

#include "engine/hexagon_board.h"
#include "engine/square_board.h"
#include "game_runner.h"
#include "option_icon_support.h"
#include "unit/test_support.h"
#include "window/images.h"
#include "window/options_dialog.h"

namespace {

// The number of a shown option icon, -1 for no picture.
int IconId(const wxStaticBitmap* icon)
{
    const wxBitmap bmp = icon->GetBitmap();
    // An empty static bitmap yields -1, which stays distinct from the -2 that OptionIconNumber
    // returns for a picture it did not number.
    if (!bmp.IsOk())
        return -1;
    return OptionIconNumber(bmp);
}

// Builds a square board for each test, and the numbered pictures are already in place when any
// dialog is built.
class OptionsTest : public BoardFixture<SquareBoard> {
protected:
    void SetUp() override
    {
        BoardFixture<SquareBoard>::SetUp();
        // Runs before any test body, so every dialog the test builds picks up the numbered colours
        // instead of the real pictures.
        UseNumberedOptionIcons();
        Layout(9, 9, 10);
    }
    void TearDown() override
    {
        ReleasePictures();
        BoardFixture<SquareBoard>::TearDown();
    }
    void UseHexagonalField()
    {
        // The cases use the hexagonal board as one that cannot wrap. currentBoard is repointed so
        // code reading that global sees the new board, and Layout builds its cells again.
        board = std::make_unique<HexagonalBoard>();
        currentBoard = board.get();
        Layout(9, 9, 10);
    }
    void SetState(int state)
    {
        // Any state above zero marks the board started, and only GameOver also sets an end state,
        // which is always a win here.
        board->started = state > 0;
        board->endState = state == GameOver ? EndWon : EndRunning;
    }
    // Sends the event a click on a control would send.
    static void Click(wxCheckBox* box, bool value)
    {
        // SetValue alone fires no event, so the checkbox event is built by hand and processed on
        // the box, letting the dialog's handler see it as a real click.
        box->SetValue(value);
        wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
        ev.SetEventObject(box);
        ev.SetInt(value);
        box->ProcessWindowEvent(ev);
    }
    static void Choose(wxRadioBox* box, int item)
    {
        // Like Click, this selects the item and then sends the radio box event that SetSelection
        // by itself does not send.
        box->SetSelection(item);
        wxCommandEvent ev(wxEVT_RADIOBOX, box->GetId());
        ev.SetEventObject(box);
        ev.SetInt(item);
        box->ProcessWindowEvent(ev);
    }
    static bool Run(OptionsDialog& dlg, int answer)
    {
        bool result = false;
        // wxTEST_DIALOG runs RunModal and expects one modal OptionsDialog, which it dismisses with
        // the given answer; the tests get true for OK and false for Cancel.
        wxTEST_DIALOG(result = dlg.RunModal(), wxExpectDismissableModal<OptionsDialog>(answer));
        return result;
    }
};

TEST_F(OptionsTest, ControlStatesFollowGameStartAndBoard)
{
    // The fields up to mines are the inputs; the rest are the expected control states. An icon of
    // -1 means no picture is shown.
    struct Case {
        const char* name;
        int state, game, start, finish;
        bool logical, wrap, canWrap;
        int mines;
        // expected
        bool ok, startEnabled, perimeterEnabled, finishEnabled;
        bool logicalValue, logicalEnabled, wrapValue, wrapEnabled;
        int startIcon, finishIcon;
    } cases[] = {
        {"before the first click", GameNotStarted, GameNormal, StartDisplace, FinishOpened, true, false, true, 10,
         true, true, true, true, false, false, false, true, 1, 7},
        {"running: Cancel only", GameRunning, GameNormal, StartDisplace, FinishOpened, true, false, true, 10,
         false, true, true, true, false, false, false, true, 1, 7},
        {"game over", GameOver, GameNormal, StartDisplace, FinishOpened | FinishMarked, true, false, true, 10,
         true, true, true, true, false, false, false, true, 1, 9},
        {"None clears Logical", GameNotStarted, GameNormal, StartNone, FinishMarked, true, true, true, 10,
         true, true, true, true, false, false, true, true, 3, 8},
        {"Blank with wrap", GameNotStarted, GameNormal, StartBlank, FinishOpened, true, true, true, 49,
         true, true, true, true, true, true, true, true, 5, 7},
        {"Blank, 50 mines: no Perimeter", GameNotStarted, GameNormal, StartBlank, FinishOpened, true, false, true, 50,
         true, true, false, true, true, true, false, true, 2, 7},
        {"stored Logical off lowers the limit", GameNotStarted, GameNormal, StartBlank, FinishOpened, false, false,
         true, 41,
         true, true, false, true, false, true, false, true, 2, 7},
        {"Perimeter: no start icon", GameNotStarted, GameNormal, StartPerimeter, FinishOpened, true, true, true, 10,
         true, true, true, true, true, true, true, true, -1, 7},
        {"board that cannot wrap", GameNotStarted, GameNormal, StartBlank, FinishOpened, false, true, false, 10,
         true, true, true, true, false, true, false, false, 2, 7},
        // The whole start box is off, its items with it.
        {"Cross game", GameNotStarted, GameCross, StartBlank, FinishOpened | FinishMarked, false, true, true, 10,
         true, false, false, false, true, false, false, false, -1, -1},
    };
    // For "Blank with wrap", start 2 with wrap gives start icon 3*1+2 = 5, and FinishOpened (bit
    // 1) gives finish icon 6+1 = 7.
    for (const Case& c : cases) {
        // Once swapped in, the hexagonal board stays for the rest of the loop, because nothing
        // restores the square one.
        if (!c.canWrap)
            UseHexagonalField();
        optGame = c.game;
        optStart = c.start;
        optFinish = c.finish;
        optLogical = c.logical;
        optWraparound = c.wrap;
        board->currentSize.mines = c.mines;
        SetState(c.state);
        OptionsDialog dlg;
        // The OK button exists only when the game is not running; Cancel exists in every case.
        EXPECT_EQ(dlg.FindWindow(wxID_OK) != nullptr, c.ok) << c.name;
        EXPECT_NE(dlg.FindWindow(wxID_CANCEL), nullptr) << c.name;
        EXPECT_EQ(dlg.startBox->GetSelection(), c.start) << c.name;
        EXPECT_EQ(dlg.startBox->IsThisEnabled(), c.startEnabled) << c.name;
        // Item 3 of the start box is Perimeter.
        EXPECT_EQ(dlg.startBox->IsItemEnabled(3), c.perimeterEnabled) << c.name;
        // Bit 1 of the finish setting drives the Opened box and bit 2 drives the Marked box.
        EXPECT_EQ(dlg.openedCheck->GetValue(), (c.finish & 1) != 0) << c.name;
        EXPECT_EQ(dlg.markedCheck->GetValue(), (c.finish & 2) != 0) << c.name;
        EXPECT_EQ(dlg.openedCheck->IsThisEnabled(), c.finishEnabled) << c.name;
        EXPECT_EQ(dlg.markedCheck->IsThisEnabled(), c.finishEnabled) << c.name;
        EXPECT_EQ(dlg.logicalCheck->GetValue(), c.logicalValue) << c.name;
        EXPECT_EQ(dlg.logicalCheck->IsThisEnabled(), c.logicalEnabled) << c.name;
        EXPECT_EQ(dlg.wrapCheck->GetValue(), c.wrapValue) << c.name;
        EXPECT_EQ(dlg.wrapCheck->IsThisEnabled(), c.wrapEnabled) << c.name;
        EXPECT_EQ(IconId(dlg.startIcon), c.startIcon) << c.name;
        EXPECT_EQ(IconId(dlg.finishIcon), c.finishIcon) << c.name;
    }
}

// Every group shows its whole title: none is narrower than its title.
TEST_F(OptionsTest, GroupTitlesAreWhole)
{
    OptionsDialog dlg;
    int frames = 0;
    // Counts only the static boxes among the dialog's direct children, which are the group frames.
    for (wxWindow* child : dlg.GetChildren()) {
        auto* frame = dynamic_cast<wxStaticBox*>(child);
        if (!frame)
            continue;
        frames++;
        const wxString title = frame->GetLabelText();
        EXPECT_GE(frame->GetSize().x, frame->GetTextExtent(title).x) << title;
    }
    // The dialog is expected to have exactly four group frames, so a missing or extra group fails
    // here.
    EXPECT_EQ(frames, 4);
}

// The frames keep the spacing given to their contents from their edges.
TEST_F(OptionsTest, FramesKeepTheirSpacingFromTheEdges)
{
    OptionsDialog dlg;
    // Half the character height, so the expected gap follows the font. With a 16-pixel character
    // height, c is 8 and the wrap box expects 6 clear pixels below it.
    const int c = dlg.GetCharHeight() / 2;
    const struct {
        wxWindow* control;
        int side, pixels;
    } cases[] = {
        {dlg.startIcon, wxLEFT, 4},     {dlg.startIcon, wxBOTTOM, 4},    {dlg.finishIcon, wxBOTTOM, 4},
        {dlg.clearingIcon, wxBOTTOM, 4}, {dlg.markedCheck, wxBOTTOM, c}, {dlg.wrapCheck, wxBOTTOM, c - 2},
        {dlg.openingCheck, wxBOTTOM, c - 2},
    };
    for (const auto& k : cases)
        EXPECT_EQ(ClearPixelsBeside(&dlg, k.control, k.side), k.pixels) << k.control->GetName() << " side " << k.side;
}

TEST_F(OptionsTest, OtherControlsShowTheSettings)
{
    const struct {
        int counter;
        bool marks, tracking, clear, mark, open;
        int counterIcon, trackingIcon, clearingIcon;
    } cases[] = {{CounterNormal, false, false, false, false, false, 10, 16, 18}, {CounterUpdate, true, true, true,
        true, true, 15, 17, 19},
                 {CounterRemove, false, true, false, true, false, 11, 17, 18}};
    for (const auto& c : cases) {
        optCounter = c.counter;
        optMarks = c.marks;
        optTracking = c.tracking;
        optAutoClear = c.clear;
        optAutoMark = c.mark;
        optAutoOpen = c.open;
        OptionsDialog dlg;
        EXPECT_EQ(dlg.GetTitle(), "Options");
        EXPECT_EQ(dlg.counterBox->GetSelection(), c.counter);
        EXPECT_EQ(dlg.marksCheck->GetValue(), c.marks);
        EXPECT_EQ(dlg.trackingCheck->GetValue(), c.tracking);
        EXPECT_EQ(dlg.clearingCheck->GetValue(), c.clear);
        EXPECT_EQ(dlg.markingCheck->GetValue(), c.mark);
        EXPECT_EQ(dlg.openingCheck->GetValue(), c.open);
        EXPECT_EQ(IconId(dlg.counterIcon), c.counterIcon);
        EXPECT_EQ(IconId(dlg.trackingIcon), c.trackingIcon);
        EXPECT_EQ(IconId(dlg.clearingIcon), c.clearingIcon);
    }
}

TEST_F(OptionsTest, HandlersShowTheMatchingIcons)
{
    OptionsDialog dlg;
    // v walks the four finish combinations, with Opened as bit 0 and Marked as bit 1. For example,
    // v = 3 ticks both boxes and shows icon 9.
    for (int v = 0; v < 4; v++) {
        Click(dlg.openedCheck, v & 1);
        Click(dlg.markedCheck, v >> 1);
        EXPECT_EQ(IconId(dlg.finishIcon), 6 + v) << v;
    }
    for (int marks = 0; marks < 2; marks++) {
        Click(dlg.marksCheck, marks);
        // Marks on with counter 2 shows 10+3+2 = 15.
        for (int counter = 0; counter < 3; counter++) {
            Choose(dlg.counterBox, counter);
            EXPECT_EQ(IconId(dlg.counterIcon), 10 + 3 * marks + counter) << marks << counter;
        }
    }
    Choose(dlg.counterBox, 1);
    Click(dlg.marksCheck, false);
    // Counter 1 with marks off is 10+0+1.
    EXPECT_EQ(IconId(dlg.counterIcon), 11);  // the marks box alone changes it too
    // Runs on and then off, so each icon is checked after a real change and not only in its
    // starting state.
    for (int on = 1; on >= 0; on--) {
        Click(dlg.trackingCheck, on);
        EXPECT_EQ(IconId(dlg.trackingIcon), 16 + on);
        Click(dlg.clearingCheck, on);
        EXPECT_EQ(IconId(dlg.clearingIcon), 18 + on);
    }
    // Wrap-around changes the start icon of None, Displace and Blank.
    for (int start = 0; start < 3; start++) {
        Choose(dlg.startBox, start);
        for (int wrap = 1; wrap >= 0; wrap--) {
            Click(dlg.wrapCheck, wrap);
            // The start icon is 3*wrap + start. Blank with wrap gives 5, and None without wrap
            // gives 0.
            EXPECT_EQ(IconId(dlg.startIcon), 3 * wrap + start) << start << wrap;
            EXPECT_TRUE(dlg.startIcon->IsShown());
        }
    }
    // Perimeter hides the start icon, and ticking wrap afterwards does not bring it back.
    Choose(dlg.startBox, 3);
    EXPECT_FALSE(dlg.startIcon->IsShown());
    Click(dlg.wrapCheck, true);
    EXPECT_FALSE(dlg.startIcon->IsShown());
    Choose(dlg.startBox, 1);
    EXPECT_TRUE(dlg.startIcon->IsShown());
    // Displace with wrap still on gives 3*1+1 = 4.
    EXPECT_EQ(IconId(dlg.startIcon), 4);
}

TEST_F(OptionsTest, StartChoiceSetsTheLogicalBox)
{
    // Runs with the stored Logical value both on and off, so a restored value cannot match just by
    // chance.
    for (bool stored : {true, false}) {
        optLogical = stored;
        optStart = StartBlank;
        OptionsDialog dlg;
        const struct {
            int start;
            bool value, enabled;
        } steps[] = {{StartPerimeter, stored, true}, {StartBlank, stored, true}, {StartNone, false, false},
            {StartDisplace, false, false},
                     {StartPerimeter, stored, true}, {StartBlank, stored, true}};
        for (const auto& s : steps) {
            // The box the player changed is set back to the stored value.
            dlg.logicalCheck->SetValue(!stored);
            Choose(dlg.startBox, s.start);
            EXPECT_EQ(dlg.logicalCheck->GetValue(), s.value) << stored << " start " << s.start;
            EXPECT_EQ(dlg.logicalCheck->IsThisEnabled(), s.enabled) << stored << " start " << s.start;
        }
    }
}

// Every setting the dialog may write, to compare before and after.
std::vector<int> OptionSettings()
{
    // The order here is the order of the expected vectors below.
    return {optStart, optPrevStart, optFinish, optCounter, optLogical, optMarks,
            optTracking, optWraparound, optAutoClear, optAutoMark, optAutoOpen};
}

TEST_F(OptionsTest, CancelChangesNothing)
{
    for (int state : {0, 1}) {
        SetState(state);
        const std::vector<int> before = OptionSettings();
        OptionsDialog dlg;
        Choose(dlg.startBox, 2);
        Click(dlg.markedCheck, true);
        Choose(dlg.counterBox, 2);
        // Flips every check box, so a Cancel that stored anything would show in the comparison.
        for (wxCheckBox* box : {dlg.logicalCheck, dlg.marksCheck, dlg.trackingCheck, dlg.wrapCheck,
                                dlg.clearingCheck, dlg.markingCheck, dlg.openingCheck})
            Click(box, !box->GetValue());
        // Cancel makes RunModal return false.
        EXPECT_FALSE(Run(dlg, wxID_CANCEL));
        EXPECT_EQ(OptionSettings(), before) << state;
    }
}

TEST_F(OptionsTest, OkStoresEveryOption)
{
    optStart = StartDisplace;
    optLogical = false;
    OptionsDialog dlg;
    Choose(dlg.startBox, 2);
    Click(dlg.openedCheck, false);
    Click(dlg.markedCheck, true);
    Choose(dlg.counterBox, 2);
    Click(dlg.wrapCheck, true);  // before Logical: it sets that box back as a start change does
    Click(dlg.logicalCheck, true);
    Click(dlg.marksCheck, true);
    Click(dlg.trackingCheck, true);
    Click(dlg.clearingCheck, true);
    Click(dlg.markingCheck, true);
    Click(dlg.openingCheck, true);
    EXPECT_TRUE(Run(dlg, wxID_OK));
    // Start is Blank (2), and prevStart is the old start Displace (1). The finish is 2 because
    // Opened is off and Marked is on, the counter is 2, and every flag is 1.
    EXPECT_EQ(OptionSettings(), (std::vector<int>{2, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(OptionsTest, DisabledBoxesKeepTheirSettings)
{
    // Displace disables Logical; a board that cannot wrap disables Wrap-around.
    UseHexagonalField();
    optStart = StartBlank;
    optLogical = true;
    optWraparound = true;
    OptionsDialog dlg;
    // Displace clears the shown Logical box, and the hexagonal board shows Wrap-around unticked,
    // yet OK still leaves both stored values true.
    Choose(dlg.startBox, 1);
    EXPECT_FALSE(dlg.logicalCheck->GetValue());
    EXPECT_FALSE(dlg.wrapCheck->GetValue());
    EXPECT_TRUE(Run(dlg, wxID_OK));
    EXPECT_EQ(optStart, StartDisplace);
    EXPECT_TRUE(optLogical);
    EXPECT_TRUE(optWraparound);
}

TEST_F(OptionsTest, CrossGameKeepsStartFinishLogicalAndWrap)
{
    optGame = GameCross;
    optStart = StartBlank;
    optPrevStart = StartNone;
    optFinish = FinishMarked;
    optLogical = false;
    optWraparound = true;
    OptionsDialog dlg;
    Choose(dlg.counterBox, 1);
    Click(dlg.marksCheck, true);
    Click(dlg.trackingCheck, true);
    Click(dlg.clearingCheck, true);
    Click(dlg.markingCheck, true);
    Click(dlg.openingCheck, true);
    // Start stays Blank (2), finish stays Marked (2), Logical stays 0 and wrap stays 1. The
    // counter becomes 1, and the other flags become 1.
    EXPECT_TRUE(Run(dlg, wxID_OK));
    // prevStart takes the old start, which the Cross game leaves as it was.
    EXPECT_EQ(OptionSettings(), (std::vector<int>{2, 2, 2, 1, 0, 1, 1, 1, 1, 1, 1}));
}

// After OK, prevStart takes the old start unless the old start was Perimeter, in which case it
// stays as it was.
TEST_F(OptionsTest, PreviousStartRemembersTheLastOneBeforePerimeter)
{
    optStart = StartBlank;
    optPrevStart = StartDisplace;
    const struct {
        int choose, start, prev;
    } steps[] = {{StartPerimeter, StartPerimeter, StartBlank}, {StartDisplace, StartDisplace, StartBlank}, {StartNone,
        StartNone, StartDisplace}, {StartPerimeter, StartPerimeter, StartNone}, {StartPerimeter, StartPerimeter,
        StartNone}};
    for (const auto& s : steps) {
        OptionsDialog dlg;
        Choose(dlg.startBox, s.choose);
        EXPECT_TRUE(Run(dlg, wxID_OK));
        EXPECT_EQ(optStart, s.start) << s.choose;
        EXPECT_EQ(optPrevStart, s.prev) << s.choose;
    }
}

TEST_F(OptionsTest, OkRelinksTheBuiltCells)
{
    auto neighbours = [&] {
        int n = 0;
        // The neighbour list of cell (0,0) ends at its first null entry.
        while (board->GridAt(0, 0)->neighbours[n])
            n++;
        return n;
    };
    // A different starting count would make the two later checks meaningless, so the test stops
    // here.
    ASSERT_EQ(neighbours(), 4);
    {
        // Each dialog lives in its own block, so it is destroyed before the neighbours are
        // counted.
        OptionsDialog dlg;
        Click(dlg.wrapCheck, true);
        EXPECT_TRUE(Run(dlg, wxID_OK));
    }
    // After OK, the cell links follow the new wrap setting, not only the stored option.
    EXPECT_EQ(neighbours(), 9);
    {
        OptionsDialog dlg;
        Click(dlg.wrapCheck, false);
        EXPECT_TRUE(Run(dlg, wxID_OK));
    }
    EXPECT_EQ(neighbours(), 4);
}

}  // namespace
