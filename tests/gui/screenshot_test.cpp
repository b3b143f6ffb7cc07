// The real window on the screen: what the player sees.
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "engine/board.h"
#include "engine/settings.h"
#include "game_runner.h"
#include "gui_support.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

// Copies a rectangle of the screen.
wxImage GrabScreen(const wxRect& rect)
{
    wxBitmap shot(rect.width, rect.height, 24);
    wxMemoryDC mem(shot);
    wxScreenDC screen;
    mem.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    mem.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

// Where to leave pictures for people to look at.
std::string PictureDir()
{
    const char* dir = std::getenv("ZANDREL_SCREENSHOT_DIR");
    return dir && *dir ? dir : TestHome();
}

TEST(Screen, TheBoardOnScreenIsTheBoardBitmap)
{
    ForgetStoredSettings();
    GameRunner game;
    ASSERT_TRUE(game.started);
    PumpEvents(300);
    GamePanel* panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->boardBitmap, nullptr);

    const wxImage window = GrabScreen(game.frame->GetScreenRect());
    ASSERT_TRUE(window.IsOk());
    window.SaveFile(wxString::FromUTF8(PictureDir() + "/main-window.png"), wxBITMAP_TYPE_PNG);

    const wxImage board = panel->boardBitmap->ConvertToImage();
    const wxPoint at = panel->ClientToScreen(wxPoint(panel->boardX - 1, panel->headerHeight - 1));
    const wxImage shown = GrabScreen(wxRect(at, board.GetSize()));
    int differ = 0;
    for (int y = 0; y < board.GetHeight(); y++)
        for (int x = 0; x < board.GetWidth(); x++)
            if (board.GetRed(x, y) != shown.GetRed(x, y) || board.GetGreen(x, y) != shown.GetGreen(x, y) ||
                board.GetBlue(x, y) != shown.GetBlue(x, y))
                differ++;
    EXPECT_EQ(differ, 0);
    // A closed tile's white top-left corner at the first cell.
    EXPECT_EQ(shown.GetRed(1, 1), 255);
    EXPECT_EQ(shown.GetBlue(1, 1), 255);
    // The board fills the frame below the header.
    int w = 0, h = 0;
    currentBoard->PixelSize(&w, &h);
    EXPECT_EQ(board.GetWidth(), w + 2);
    EXPECT_EQ(panel->GetClientSize().y, panel->headerHeight + h + 2 + 11);
}

}  // namespace

namespace {

TEST(Screen, TheLargestBoardFitsTheScreen)
{
    ForgetStoredSettings();
    GameRunner game;
    ASSERT_TRUE(game.started);
    GamePanel* panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    const wxRect area = wxDisplay(game.frame).GetClientArea();
    EXPECT_GT(maxBoardWidth, area.width / 2);
    EXPECT_GT(maxBoardHeight, area.height / 2);
    panel->Relayout(maxBoardWidth, maxBoardHeight);
    PumpEvents(100);
    // The whole window is on the screen, menus included, and no more than
    // a few pixels are left over.
    const wxRect frame = game.frame->GetScreenRect();
    EXPECT_TRUE(area.Contains(frame)) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    EXPECT_GE(frame.width, area.width - 2);
    EXPECT_GE(frame.height, area.height - 2);
    EXPECT_EQ(panel->GetClientSize(), wxSize(maxBoardWidth + 24, panel->headerHeight + maxBoardHeight + 13));
}

}  // namespace
