// Marks, pressed tools, enabled states, pictures and tooltips of the main
// frame, as the Update methods set them from the settings and the board.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "engine/square_board.h"
#include "game_runner.h"
#include "window/app.h"
#include "window/images.h"
#include "window/main_frame.h"

namespace {

// A square board whose ability to wrap the test decides.
class WrapBoard : public SquareBoard {
public:
    // Set by each case to decide what the board reports for CanWrap.
    bool canWrap = true;
    bool CanWrap() const override { return canWrap; }
    // Wrapping is off whenever canWrap is false, whatever the base class decides.
    bool IsWrapping() const override { return canWrap && Board::IsWrapping(); }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called before GameRunner is made, so the frame it builds starts without stored settings.
        ForgetStoredSettings();
        game = std::make_unique<GameRunner>();
        ASSERT_TRUE(game->started);
        frame = game->frame;
        board.SelectLevel(LevelBeginner, true);
        board.SetTileSize(1);
        // The global currentBoard is swapped for this test's WrapBoard, so the Update methods
        // under test see it; TearDown puts the old board back.
        saved = currentBoard;
        currentBoard = &board;
    }
    void TearDown() override
    {
        // The board pointer is restored before the game is torn down, and the settings are reset
        // last, so the next test starts from defaults.
        currentBoard = saved;
        game.reset();
        ResetSettings();
    }

    std::unique_ptr<GameRunner> game;
    MainFrame* frame = nullptr;
    WrapBoard board;
    Board* saved = nullptr;
};

// The game-type tools; each case below expects exactly one of them pressed.
const int typeTools[] = {ToolClear, ToolPerimeter, ToolWrap, ToolCross};

TEST_F(FrameTest, TypeToolFollowsGameStartAndWrap)
{
    const struct {
        int game, start;
        bool wrap, canWrap;
        int pressed;
    } cases[] = {
        {GameNormal, StartDisplace, false, true, ToolClear},
        {GameNormal, StartNone, false, true, ToolClear},
        {GameNormal, StartDisplace, true, true, ToolWrap},
        {GameNormal, StartBlank, true, true, ToolWrap},
        {GameNormal, StartDisplace, true, false, ToolClear},  // wrap asked for where the board cannot wrap
        {GameNormal, StartPerimeter, false, true, ToolPerimeter},
        {GameNormal, StartPerimeter, true, true, ToolPerimeter},
        {GameCross, StartDisplace, false, true, ToolCross},
        {GameCross, StartPerimeter, true, true, ToolCross},
        {GameCross, StartDisplace, true, false, ToolCross},
    };
    // The cases run one after another on the same frame. A Cross game presses Cross whatever the
    // start and wrap options are. In a normal game, a Perimeter start wins over wrap, and wrap
    // counts only when the board can wrap.
    for (const auto& c : cases) {
        optGame = c.game;
        optStart = c.start;
        optWraparound = c.wrap;
        board.canWrap = c.canWrap;
        frame->UpdateTypeTool();
        for (int tool : typeTools)
            EXPECT_EQ(toolBar->GetToolState(tool), tool == c.pressed)
                << "tool " << tool << " game " << c.game << " start " << c.start << " wrap " << c.wrap;
        // Whether the wrap tool is enabled follows only the board's ability to wrap, not
        // optWraparound.
        EXPECT_EQ(toolBar->GetToolEnabled(ToolWrap), c.canWrap);
        // The menu's type items show the game type as well.
        EXPECT_EQ(menuBar->IsChecked(CmdCross), c.game == GameCross);
        EXPECT_EQ(menuBar->IsChecked(CmdClear), c.game == GameNormal);
    }
}

TEST_F(FrameTest, LevelItemsFollowTheMineLimits)
{
    const struct {
        LevelSize size;
        int level;
        bool logical;
        bool perimeter, cross;
    } cases[] = {
        {{9, 9, 10}, LevelBeginner, true, true, true},
        // Above the Cross limit (half the cells), within the Perimeter one.
        {{9, 9, 45}, LevelCustom, true, true, false},
        // Without Logical the Perimeter limit is the smaller of both.
        {{9, 9, 45}, LevelCustom, false, false, false},
        {{9, 9, 40}, LevelCustom, false, true, true},
        // Above the Perimeter limit (the inner cells), within the Cross one.
        {{5, 5, 10}, 5, true, false, true},
        {{5, 5, 9}, 5, true, true, true},
        {{5, 5, 13}, LevelCustom, true, false, false},
    };
    // Worked limits: a 9x9 board has 81 cells, so the Cross limit is 40 and 45 exceeds it, while
    // the 7x7 inner cells allow 49 for Perimeter. A 5x5 board has 9 inner cells, so 10 mines
    // exceed the Perimeter limit; half of 25 cells allows 12, so 13 exceed the Cross limit.
    for (const auto& c : cases) {
        // All level items are unchecked first, so any checked item afterwards comes from
        // UpdateLevelItems.
        for (int id = LevelRandomFirst; id <= LevelCustom; id++)
            menuBar->Check(id, false);
        optLogical = c.logical;
        board.currentSize = c.size;
        board.levelId = c.level;
        frame->UpdateLevelItems();
        const std::string what = std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + "/" +
                                  std::to_string(c.size.mines) + (c.logical ? " logical" : "");
        EXPECT_EQ(toolBar->GetToolEnabled(ToolPerimeter), c.perimeter) << what;
        EXPECT_EQ(toolBar->GetToolEnabled(ToolCross), c.cross) << what;
        EXPECT_EQ(menuBar->IsEnabled(CmdCross), c.cross) << what;
        for (int id = LevelRandomFirst; id <= LevelCustom; id++)
            EXPECT_EQ(menuBar->IsChecked(id), id == c.level) << what << " item " << id;
    }
}

TEST_F(FrameTest, OnTheHexagonsBoardTheLevelDecidesTheWrapTool)
{
    for (int style : {0, 1}) {
        for (bool canWrap : {false, true}) {
            optStyle = style;
            // The wrap tool is first set to the opposite of the board's ability, so a change made
            // by UpdateLevelItems is visible; for style 0 the tool is expected to stay as set.
            toolBar->EnableTool(ToolWrap, !canWrap);
            board.canWrap = canWrap;
            frame->UpdateLevelItems();
            // Only the Hexagons style looks at the wrap tool here.
            const bool expected = style == 1 ? canWrap : !canWrap;
            EXPECT_EQ(toolBar->GetToolEnabled(ToolWrap), expected) << "style " << style;
        }
    }
}

TEST_F(FrameTest, MenusFollowStyleAndCellSize)
{
    // The styles and sizes are not visited in ascending order, so each step changes state from the
    // one before.
    for (int style : {2, 0, 1}) {
        for (int size : {0, 2, 1}) {
            optStyle = style;
            board.SetTileSize(size);
            frame->UpdateMenus();
            for (int id = CmdSquares; id <= CmdHexagonal; id++) {
                // Style n is expected to press tool CmdSquares+n and check the matching menu item;
                // the loop relies on these ids being consecutive.
                EXPECT_EQ(toolBar->GetToolState(id), id == CmdSquares + style) << id;
                EXPECT_EQ(menuBar->IsChecked(id), id == CmdSquares + style) << id;
            }
            for (int id = CmdSmall; id <= CmdLarge; id++)
                EXPECT_EQ(menuBar->IsChecked(id), id == CmdSmall + board.tileSizeIndex) << id;
        }
    }
}

// Whether two bitmaps have the same size and pixels.
bool SamePicture(const wxBitmap& a, const wxBitmap& b)
{
    // Returns false for an invalid bitmap or mismatched sizes; otherwise compares the colour and
    // mask of every pixel.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const wxImage ia = a.ConvertToImage();
    const wxImage ib = b.ConvertToImage();
    for (int y = 0; y < ia.GetHeight(); y++)
        for (int x = 0; x < ia.GetWidth(); x++)
            if (ia.GetRed(x, y) != ib.GetRed(x, y) || ia.GetGreen(x, y) != ib.GetGreen(x, y) ||
                ia.GetBlue(x, y) != ib.GetBlue(x, y) || ia.IsTransparent(x, y) != ib.IsTransparent(x, y))
                return false;
    return true;
}

TEST_F(FrameTest, AutomaticToolsShowTheirSettingsAndKeepTheirLookWhileDisabled)
{
    const struct {
        bool mark, open, tips;
    } cases[] = {
        {false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}, {false, true, false},
    };
    for (const auto& c : cases) {
        optAutoMark = c.mark;
        optAutoOpen = c.open;
        optTips = c.tips;
        frame->UpdateAutoMarkTool();
        frame->UpdateAutoOpenTool();
        const wxToolBarToolBase* mark = toolBar->FindById(ToolAutoMark);
        const wxToolBarToolBase* open = toolBar->FindById(ToolAutoOpen);
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(open, nullptr);
        // The tool picture is toolBitmaps[11] when marking is automatic and [10] when not (13 and
        // 12 for opening); the disabled picture is the same, so a disabled tool keeps its look.
        EXPECT_TRUE(SamePicture(mark->GetNormalBitmap(), toolBitmaps[c.mark ? 11 : 10]));
        EXPECT_TRUE(SamePicture(mark->GetDisabledBitmap(), toolBitmaps[c.mark ? 11 : 10]));
        EXPECT_TRUE(SamePicture(open->GetNormalBitmap(), toolBitmaps[c.open ? 13 : 12]));
        EXPECT_TRUE(SamePicture(open->GetDisabledBitmap(), toolBitmaps[c.open ? 13 : 12]));
        // Makes sure the two pictures differ, which the equality checks above need to mean
        // anything.
        EXPECT_FALSE(SamePicture(mark->GetNormalBitmap(), toolBitmaps[c.mark ? 10 : 11]));
        EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark),
                  c.tips ? (c.mark ? "Automatic marking" : "Manual marking") : "");
        EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoOpen),
                  c.tips ? (c.open ? "Automatic opening" : "Manual opening") : "");
    }
    // EnableAutoTools changes only the two automatic tools; Clear stays enabled.
    EnableAutoTools(false);
    EXPECT_FALSE(toolBar->GetToolEnabled(ToolAutoMark));
    EXPECT_FALSE(toolBar->GetToolEnabled(ToolAutoOpen));
    EXPECT_TRUE(toolBar->GetToolEnabled(ToolClear));
    EnableAutoTools(true);
    EXPECT_TRUE(toolBar->GetToolEnabled(ToolAutoMark));
    EXPECT_TRUE(toolBar->GetToolEnabled(ToolAutoOpen));
}

TEST_F(FrameTest, TooltipsOffAndOnAgain)
{
    optTips = false;
    frame->ApplyToolTips();
    EXPECT_FALSE(menuBar->IsChecked(CmdTooltips));
    const int tools[] = {CmdSquares, CmdHexagons, CmdHexagonal, ToolClear,   ToolPerimeter,
                         ToolWrap,   ToolCross,   ToolAutoMark, ToolAutoOpen};
    for (int id : tools)
        EXPECT_EQ(toolBar->GetToolShortHelp(id), "") << id;
    // A change made while tooltips are off shows when they come back.
    optAutoMark = true;
    frame->UpdateAutoMarkTool();
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark), "");
    optTips = true;
    frame->ApplyToolTips();
    EXPECT_TRUE(menuBar->IsChecked(CmdTooltips));
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark), "Automatic marking");
    // optAutoOpen is not set in this test, and the tip expects it to be off.
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoOpen), "Manual opening");
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolPerimeter), "Perimeter");
    EXPECT_EQ(toolBar->GetToolShortHelp(CmdHexagonal), "Hexagonal");
}

}  // namespace
