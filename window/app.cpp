#include "window/app.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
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
#include "records/texts.h"
#include "window/custom_size_dialog.h"
#include "window/game_panel.h"
#include "window/images.h"
#include "window/main_frame.h"
#include "window/one_copy.h"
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

// Keeps a second copy off the data directory while this one plays and
// writes its files.
std::unique_ptr<OneCopyGuard> guard;
// Whether this run holds the guard's lock (or runs without a guard, as
// tests do); without it neither the settings nor the records are written,
// so that two copies never write over each other's files, and no
// temporary file is removed: another copy may be writing it.
bool Guarded()
{
    return !guard || guard->Result() == OneCopyGuard::Start::Alone;
}

// Why the settings file that is there could not be read; empty when it could
// (or is not there). Such a file is left as it is.
std::string settingsUnreadable;

// The game's settings take a few kilobytes; a file far larger is none of
// its own, and reading it would hold up the start.
const size_t MaxSettingsBytes = 256 * 1024;

// The configuration store, read from the file in the user's configuration
// directory. The store is never given the file's name: it reads the text
// the game read, never a FIFO or device, and never writes of its own accord.
wxFileConfig* OpenConfig()
{
    const std::string file = ConfigFilePath();
    MakeDirectories(DirectoryPart(file));
    if (Guarded())
        RemoveStaleTemporaryFiles(file);
    settingsUnreadable.clear();
    std::string text;
    if (!ReadWholeFile(file, text, MaxSettingsBytes) && errno != ENOENT && errno != ENOTDIR)
        settingsUnreadable = ErrorText(errno);
    // The game tells of an unreadable file in its own words.
    wxLogNull quiet;
    wxMemoryInputStream in(text.data(), text.size());
    return new wxFileConfig(in);
}

// The store in use, opened if there is none yet.
wxFileConfig& TheConfig()
{
    auto* config = static_cast<wxFileConfig*>(wxConfigBase::Get(false));
    if (!config) {
        config = OpenConfig();
        wxConfigBase::Set(config);
    }
    return *config;
}

// How long a second copy waits for a copy that is writing its files as it
// closes.
const int ClosingWaitMs = 5000;

// Writes the store's file in our own way, so that a failure is told in the
// game's words and never leaves the old file half written.
void WriteConfigFile(wxFileConfig& config)
{
    // Saved to memory even when the file is left alone: the store then has
    // nothing left to write of its own accord.
    wxMemoryOutputStream out;
    config.Save(out, wxConvUTF8);
    if (!settingsUnreadable.empty() || !Guarded())
        return;
    std::string text(out.GetLength(), '\0');
    out.CopyTo(&text[0], text.size());
    const std::string path = ConfigFilePath();
    if (ReplaceFile(path, text.data(), text.size()))
        return;
    // A failed save leaves the old file as it was.
    const std::string reason = ErrorText(errno);
    const bool existed = wxFileName::FileExists(wxString::FromUTF8(path));
    ShowMessage("Settings", StrFormat("The settings could not be saved to %s: %s.%s", path.c_str(), reason.c_str(),
                                      existed ? "\nThe old settings file was kept." : ""));
}

// Whether this run may write its records files.
bool recordsWritable = true;
// Whether the settings and records of this run are still to be written.
bool savePending = false;

// Shows a message of the board engine in a message box.
void ShowMessageBox(const std::string& caption, const std::string& text)
{
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxICON_EXCLAMATION);
}

}  // namespace

Board* MakeBoard(int style)
{
    switch (style) {
    case StyleHexagons:
        return new HexagonBoard;
    case StyleHexagonal:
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
            // Read as a number: the store's own switch reading warns of
            // anything but 0 and 1.
            long value = s.def;
            if (!config.Read(s.key, &value, static_cast<long>(s.def)) || (value != 0 && value != 1))
                value = s.def;
            *s.flag = value != 0;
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

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

bool GameApp::AnotherCopyRuns(const std::string& dataDir)
{
    auto taken = std::make_unique<OneCopyGuard>(dataDir, ClosingWaitMs);
    switch (taken->Result()) {
    case OneCopyGuard::Start::Alone:
        // Without a socket (a path too long for one) a second copy only
        // says that this one runs.
        taken->Listen([this] {
            if (auto* frame = wxDynamicCast(GetTopWindow(), wxTopLevelWindow)) {
                frame->Iconize(false);
                frame->Raise();
            }
        });
        guard = std::move(taken);
        return false;
    case OneCopyGuard::Start::Unguarded:
        guard = std::move(taken);
        return false;
    case OneCopyGuard::Start::Running:
        wxMessageBox("Zandrel is already running.", "Zandrel", wxOK | wxICON_INFORMATION);
        break;
    case OneCopyGuard::Start::Raised:
        break;
    }
    return true;
}

bool GameApp::OnInit()
{
    // A write past the file size limit fails like any other write.
    std::signal(SIGXFSZ, SIG_IGN);
    SetVendorName("Vostrel");
    SetAppName("Zandrel");
    // Numbers in texts and files read "8.1" whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    const std::string dataDir = UserDataDir();
    const bool made = MakeDirectories(dataDir);
    const int makeError = errno;
    // A second copy reads and writes nothing: both would save at exit.
    if (AnotherCopyRuns(dataDir)) {
        otherCopy = true;
        return true;
    }
    errno = makeError;
    const bool dirWritable = made && CanCreateFilesIn(dataDir);
    const std::string unwritable = dirWritable ? "" : std::strerror(errno);
    recordsWritable = dirWritable && Guarded();
    SeedRand(static_cast<unsigned>(std::time(nullptr)));
    runCustomSizeDialog = RunCustomSizeDialog;
    confirmHook = ConfirmWithMessageBox;
    showMessageHook = ShowMessageBox;
    bitmapsEnabled = true;
    CutPictures();
    InstallRecordsDialog();

    MainFrame* frame = new MainFrame;
    SetTopWindow(frame);

    squaresBoard = MakeBoard(StyleSquares);
    hexagonsBoard = MakeBoard(StyleHexagons);
    hexagonalBoard = MakeBoard(StyleHexagonal);

    // Never the toolkit's default store: on this platform it shares its
    // path with the data directory.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase* config = OpenConfig();
    delete wxConfigBase::Set(config);
    ReadSettings(*config);

    // Each board is current while it loads. The one message about an
    // unusable records directory stands for its records files' own.
    void (*const showMessage)(const std::string&, const std::string&) = showMessageHook;
    if (!dirWritable)
        showMessageHook = [](const std::string&, const std::string&) {};
    squaresBoard->LoadSettings(*config, Guarded());
    hexagonsBoard->LoadSettings(*config, Guarded());
    hexagonalBoard->LoadSettings(*config, Guarded());
    showMessageHook = showMessage;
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
    savePending = true;
    if (!settingsUnreadable.empty())
        ShowMessage("Settings", StrFormat("The settings file %s could not be read: %s.\nIt was left as it is, and "
                                          "the settings of this session will not be saved.",
                                          ConfigFilePath().c_str(), settingsUnreadable.c_str()));
    if (!dirWritable)
        ShowMessage("Records",
                    StrFormat("Records cannot be saved in %s: %s.\n%sThe records of this session will not be saved; "
                              "the old records files are kept.",
                              dataDir.c_str(), unwritable.c_str(),
                              Guarded() ? ""
                                      : "Nor can a lock be kept there against a second copy of Zandrel, so the "
                                        "settings of this session will not be saved either.\n"));
    else if (!Guarded())
        ShowMessage("Zandrel", StrFormat("The lock file %s cannot be used: %s.\nWithout it a second copy of Zandrel "
                                         "could play on the same files, so the settings and records of this session "
                                         "will not be saved; the old files are kept.",
                                         guard->LockPath().c_str(), guard->Reason().c_str()));
    return true;
}

int GameApp::OnRun()
{
    return otherCopy ? 0 : wxApp::OnRun();
}

void SaveSettingsAndRecords()
{
    // A copy started from now on waits for this one to finish writing.
    if (guard)
        guard->StopListening();
    if (!savePending)
        return;
    savePending = false;
    wxFileConfig& config = TheConfig();
    WriteSettings(config);
    squaresBoard->SaveSettings(config, recordsWritable);
    hexagonsBoard->SaveSettings(config, recordsWritable);
    hexagonalBoard->SaveSettings(config, recordsWritable);
    WriteConfigFile(config);
}

int GameApp::OnExit()
{
    if (otherCopy)
        return 0;
    SaveSettingsAndRecords();
    delete wxConfigBase::Set(nullptr);
    DeleteSounds();

    currentBoard = nullptr;
    delete squaresBoard;
    delete hexagonsBoard;
    delete hexagonalBoard;
    squaresBoard = hexagonsBoard = hexagonalBoard = nullptr;

    ReleasePictures();
    // Held until every file is written.
    guard.reset();
    return 0;
}
