#include "window/app.h"

#include <clocale>
#include <ctime>

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "engine/board.h"
#include "engine/hexagon_board.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "engine/square_board.h"
#include "engine/strips.h"
#include "records/records_dialog.h"
#include "window/custom_size_dialog.h"
#include "window/game_panel.h"
#include "window/images.h"
#include "window/main_frame.h"
#include "window/sound.h"

Board* squaresBoard = nullptr;
Board* hexagonsBoard = nullptr;
Board* hexagonalBoard = nullptr;

namespace {

// How a stored value is brought into range.
enum class Range {
    Values,    // lo..hi, anything else gives the default
    Switch,    // a boolean
    Centre,    // only the horizontal and vertical bits
    PositionX, // -1, or a coordinate on one of the displays
    PositionY,
};

struct Setting {
    const char* key;
    int* number;
    bool* flag;
    int def;
    Range range;
    int lo;
    int hi;
};

// The settings in the order they are read and written.
const Setting settingsTable[] = {
    {"Style", &optStyle, nullptr, StyleSquares, Range::Values, StyleSquares, StyleHexagonal},
    {"Game", &optGame, nullptr, GameNormal, Range::Values, GameNormal, GameCross},
    {"Start", &optStart, nullptr, StartDisplace, Range::Values, StartNone, StartPerimeter},
    {"prevStart", &optPrevStart, nullptr, StartDisplace, Range::Values, StartNone, StartBlank},
    {"Finish", &optFinish, nullptr, FinishOpened, Range::Values, 0, FinishOpened | FinishMarked},
    {"Counter", &optCounter, nullptr, CounterNormal, Range::Values, CounterNormal, CounterUpdate},
    {"Clues", &optClues, nullptr, HelpNone, Range::Values, HelpNone, HelpWhat},
    {"Logical", nullptr, &optLogical, true, Range::Switch, 0, 1},
    {"Marks", nullptr, &optMarks, false, Range::Switch, 0, 1},
    {"Wraparound", nullptr, &optWraparound, false, Range::Switch, 0, 1},
    {"Tracking", nullptr, &optTracking, false, Range::Switch, 0, 1},
    {"AutoMark", nullptr, &optAutoMark, false, Range::Switch, 0, 1},
    {"AutoOpen", nullptr, &optAutoOpen, false, Range::Switch, 0, 1},
    {"AutoClear", nullptr, &optAutoClear, false, Range::Switch, 0, 1},
    {"Sound", nullptr, &optSound, false, Range::Switch, 0, 1},
    {"WinSound", nullptr, &optWinSound, true, Range::Switch, 0, 1},
    {"DieSound", nullptr, &optDieSound, true, Range::Switch, 0, 1},
    {"OpenSound", nullptr, &optOpenSound, false, Range::Switch, 0, 1},
    {"MarkSound", nullptr, &optMarkSound, false, Range::Switch, 0, 1},
    {"Tips", nullptr, &optTips, true, Range::Switch, 0, 1},
    {"Centre", &optCentre, nullptr, CentreHorizontal | CentreVertical, Range::Centre, 0, 0},
    {"HPos", &optHPos, nullptr, -1, Range::PositionX, 0, 0},
    {"VPos", &optVPos, nullptr, -1, Range::PositionY, 0, 0},
};

// The rectangle covering every display.
wxRect AllDisplays()
{
    wxRect all;
    for (unsigned i = 0; i < wxDisplay::GetCount(); i++)
        all.Union(wxDisplay(i).GetGeometry());
    return all;
}

int Clamp(const Setting& s, long value, const wxRect& screen)
{
    switch (s.range) {
    case Range::Values:
        return value >= s.lo && value <= s.hi ? static_cast<int>(value) : s.def;
    case Range::Centre:
        return static_cast<int>(value & wxBOTH);
    case Range::PositionX:
        return value >= screen.x && value <= screen.GetRight() ? static_cast<int>(value) : -1;
    case Range::PositionY:
        return value >= screen.y && value <= screen.GetBottom() ? static_cast<int>(value) : -1;
    case Range::Switch:
        break;
    }
    return s.def;
}

// The configuration store: a file in the user's configuration directory.
wxConfigBase* OpenConfig()
{
    const wxString path = wxString::FromUTF8(ConfigFilePath());
    MakeDirectories(wxFileName(path).GetPath().ToStdString(wxConvUTF8));
    return new wxFileConfig("Zandrel", "Vostrel", path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

// Shows a message of the board engine in a message box.
void ShowMessageBox(const std::string& caption, const std::string& text)
{
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_EXCLAMATION);
}

}  // namespace

Board* MakeBoard(int style)
{
    switch (style) {
    case 1:
        return new HexagonBoard;
    case 2:
        return new HexagonalBoard;
    default:
        return new SquareBoard("Squares", "sqr");
    }
}

Board* BoardOfStyle(int style)
{
    if (style == StyleHexagons)
        return hexagonsBoard;
    if (style == StyleHexagonal)
        return hexagonalBoard;
    return squaresBoard;
}

void ReadSettings(wxConfigBase& config)
{
    const wxRect screen = AllDisplays();
    for (const Setting& s : settingsTable) {
        if (s.flag) {
            bool value = s.def != 0;
            if (!config.Read(s.key, &value, s.def != 0))
                value = s.def != 0;
            *s.flag = value;
        } else {
            long value = s.def;
            if (!config.Read(s.key, &value, static_cast<long>(s.def)))
                value = s.def;
            *s.number = Clamp(s, value, screen);
        }
    }
}

void WriteSettings(wxConfigBase& config)
{
    for (const Setting& s : settingsTable) {
        if (s.flag)
            config.Write(s.key, *s.flag);
        else
            config.Write(s.key, static_cast<long>(*s.number));
    }
}

bool GameApp::OnInit()
{
    SetVendorName("Vostrel");
    SetAppName("Zandrel");
    // Numbers in texts and files read "8.1" whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    SeedRand(static_cast<unsigned>(std::time(nullptr)));
    MakeDirectories(UserDataDir());
    runCustomSizeDialog = RunCustomSizeDialog;
    confirmHook = ConfirmWithMessageBox;
    showMessageHook = ShowMessageBox;
    bitmapsEnabled = true;
    CutPictures();
    InstallRecordsDialog();

    MainFrame* frame = new MainFrame;
    SetTopWindow(frame);

    squaresBoard = MakeBoard(0);
    hexagonsBoard = MakeBoard(1);
    hexagonalBoard = MakeBoard(2);

    // Never the toolkit's default store: on this platform it shares its
    // path with the data directory.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase* config = OpenConfig();
    delete wxConfigBase::Set(config);
    ReadSettings(*config);

    // Each board is current while it loads.
    squaresBoard->LoadSettings(*config);
    hexagonsBoard->LoadSettings(*config);
    hexagonalBoard->LoadSettings(*config);
    if (optSound)
        LoadSounds();

    // -1 keeps the position the system gave the window in that direction.
    frame->Move(optHPos, optVPos, wxSIZE_USE_EXISTING);
    currentBoard = BoardOfStyle(optStyle);

    frame->UpdateMenus();
    frame->UpdateAutoMarkTool();
    frame->UpdateAutoOpenTool();
    frame->ApplyToolTips();
    menuBar->Check(CmdCentreHorizontal, (optCentre & CentreHorizontal) != 0);
    menuBar->Check(CmdCentreVertical, (optCentre & CentreVertical) != 0);
    menuBar->Check(CmdHelpNone + optClues, true);

    currentBoard->NewGame(LevelNewGame);
    frame->Show();
    return true;
}

int GameApp::OnExit()
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) {
        config = OpenConfig();
        wxConfigBase::Set(config);
    }
    WriteSettings(*config);
    squaresBoard->SaveSettings(*config);
    hexagonsBoard->SaveSettings(*config);
    hexagonalBoard->SaveSettings(*config);
    // Deleting the store writes its file.
    delete wxConfigBase::Set(nullptr);
    DeleteSounds();

    currentBoard = nullptr;
    delete squaresBoard;
    delete hexagonsBoard;
    delete hexagonalBoard;
    squaresBoard = hexagonsBoard = hexagonalBoard = nullptr;

    ReleasePictures();
    return 0;
}
