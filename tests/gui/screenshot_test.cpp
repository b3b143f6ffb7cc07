// The real window on the screen: what the player sees.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "game_runner.h"
#include "gui_support.h"
#include "window/game_panel.h"
#include "window/main_frame.h"

namespace {

// Leaves a configuration file in which only the board style is set.
void StoreStyle(int style)
{
    // Forgetting the stored settings first leaves the style as the file's only entry. The
    // directory is made with its full path and owner-only permissions.
    ForgetStoredSettings();
    const wxString path = wxString::FromUTF8(ConfigFilePath());
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxFileConfig store("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
    // wxFileConfig writes the file when store is destroyed at the end of this function, so the
    // file exists before the game reads it.
    store.Write("Style", static_cast<long>(style));
}

TEST(Screen, TheBoardOnScreenIsTheBoardBitmap)
{
    // For each style, the tool at CmdSquares plus the style must be the checked one.
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        StoreStyle(style);
        GameRunner game;
        ASSERT_TRUE(game.started);
        // Pumping events lets the window draw before it is grabbed.
        PumpEvents(300);
        GamePanel* panel = TheGamePanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->boardBitmap, nullptr);
        EXPECT_TRUE(toolBar->GetToolState(CmdSquares + style));

        const wxImage window = GrabFrame(game.frame);
        window.SaveFile(wxString::FromUTF8(PictureDir() + "/main-window-" + std::to_string(style) + ".png"),
                        wxBITMAP_TYPE_PNG);

        const wxImage board = panel->boardBitmap->ConvertToImage();
        // The region is taken one pixel up and left of boardX and headerHeight, at the bitmap's
        // size, so each screen pixel lines up with its bitmap pixel.
        const wxImage shown = GrabWindow(panel).ConvertToImage().GetSubImage(
            wxRect(wxPoint(panel->boardX - 1, panel->headerHeight - 1), board.GetSize()));
        // Counts pixels whose red, green or blue differs; alpha is not compared.
        int differ = 0;
        for (int y = 0; y < board.GetHeight(); y++)
            for (int x = 0; x < board.GetWidth(); x++)
                if (board.GetRed(x, y) != shown.GetRed(x, y) || board.GetGreen(x, y) != shown.GetGreen(x, y) ||
                    board.GetBlue(x, y) != shown.GetBlue(x, y))
                    differ++;
        EXPECT_EQ(differ, 0);
        // Every cell is drawn closed: light grey in its middle.
        for (int i = 0; i < currentBoard->cellCount; i++) {
            const Cell& cell = currentBoard->cells[i];
            // The +1 follows the same one-pixel shift as the grab. With a tileWidth of 16, the
            // sample falls at pixelX + 9.
            const int cx = cell.pixelX + 1 + currentBoard->tileWidth / 2;
            const int cy = cell.pixelY + 1 + currentBoard->tileHeight / 2;
            EXPECT_EQ(shown.GetRed(cx, cy), 0xC0) << "cell " << i;
        }
        int w = 0, h = 0;
        currentBoard->PixelSize(&w, &h);
        // The bitmap is two pixels wider than the board's pixel size.
        EXPECT_EQ(board.GetWidth(), w + 2);
        EXPECT_EQ(panel->GetClientSize().y, panel->headerHeight + h + 2 + 11);
    }
}

TEST(Screen, TheLargestBoardFitsTheScreen)
{
    // With no stored settings, the game starts from its defaults.
    ForgetStoredSettings();
    GameRunner game;
    ASSERT_TRUE(game.started);
    GamePanel* panel = TheGamePanel();
    ASSERT_NE(panel, nullptr);
    const wxRect area = wxDisplay(game.frame).GetClientArea();
    // Each maximum is more than half the client area, so the board laid out below nearly fills the
    // screen.
    EXPECT_GT(maxBoardWidth, area.width / 2);
    EXPECT_GT(maxBoardHeight, area.height / 2);
    panel->Relayout(maxBoardWidth, maxBoardHeight);
    PumpEvents(100);
    // The whole window is on the screen, menus included, and no more than
    // a few pixels are left over.
    const wxRect frame = game.frame->GetScreenRect();
    // Contains holds only when the whole frame rectangle lies within the client area.
    EXPECT_TRUE(area.Contains(frame)) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    // At most two pixels of the area may be left over in each direction.
    EXPECT_GE(frame.width, area.width - 2);
    EXPECT_GE(frame.height, area.height - 2);
    EXPECT_EQ(panel->GetClientSize(), wxSize(maxBoardWidth + 24, panel->headerHeight + maxBoardHeight + 13));
}

}  // namespace
