// Start-up, settings and shut-down of the real program.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sstream.h>
#include <wx/toolbar.h>

#include "engine/board.h"
#include "engine/services.h"
#include "records/records_store.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "file_kinds.h"
#include "game_runner.h"
#include "gui_support.h"
#include "window/app.h"
#include "window/main_frame.h"
#include "window/sound.h"

namespace {

// Every setting, with its key, its default and a value other than it.
struct SettingCase {
    // The configuration entry name that ReadSettings and WriteSettings use.
    const char* key;
    // Exactly one of number and flag is non-null; it points at the live global the program reads.
    int* number;
    bool* flag;
    // The value after ResetSettings or when the key is missing; other is a valid value that
    // differs from it.
    int def;
    int other;
};

// WriteSettings must write exactly these keys: the round-trip test compares the store's entry
// count with the size of this table.
const SettingCase settingCases[] = {
    {"Style", &optStyle, nullptr, StyleSquares, StyleHexagonal},
    {"Game", &optGame, nullptr, GameNormal, GameCross},
    {"Start", &optStart, nullptr, StartDisplace, StartPerimeter},
    {"prevStart", &optPrevStart, nullptr, StartDisplace, StartBlank},
    {"Finish", &optFinish, nullptr, FinishOpened, FinishMarked},
    {"Counter", &optCounter, nullptr, CounterNormal, CounterUpdate},
    {"Clues", &optClues, nullptr, HelpNone, HelpWhat},
    {"Logical", nullptr, &optLogical, 1, 0},
    {"Marks", nullptr, &optMarks, 0, 1},
    {"Wraparound", nullptr, &optWraparound, 0, 1},
    {"Tracking", nullptr, &optTracking, 0, 1},
    {"AutoMark", nullptr, &optAutoMark, 0, 1},
    {"AutoOpen", nullptr, &optAutoOpen, 0, 1},
    {"AutoClear", nullptr, &optAutoClear, 0, 1},
    {"Sound", nullptr, &optSound, 0, 1},
    {"WinSound", nullptr, &optWinSound, 1, 0},
    {"DieSound", nullptr, &optDieSound, 1, 0},
    {"OpenSound", nullptr, &optOpenSound, 0, 1},
    {"MarkSound", nullptr, &optMarkSound, 0, 1},
    {"Tips", nullptr, &optTips, 1, 0},
    {"Centre", &optCentre, nullptr, CentreHorizontal | CentreVertical, CentreVertical},
    {"HPos", &optHPos, nullptr, -1, 40},
    {"VPos", &optVPos, nullptr, -1, 200},
};

int Value(const SettingCase& c)
{
    // Flags are read as 0 or 1, so both kinds of setting compare against the same int columns.
    return c.flag ? (*c.flag ? 1 : 0) : *c.number;
}

void SetValue(const SettingCase& c, int value)
{
    if (c.flag)
        *c.flag = value != 0;
    else
        *c.number = value;
}

// Sets every setting to its other value.
void SetOtherValues()
{
    for (const SettingCase& c : settingCases)
        SetValue(c, c.other);
}

// A store read from text, as a hand-edited file would give it.
std::unique_ptr<wxFileConfig> StoreFromText(const std::string& text)
{
    // A store parsed from text has no file behind it, so each case starts from exactly the lines
    // given.
    wxStringInputStream in(wxString::FromUTF8(text));
    return std::make_unique<wxFileConfig>(in);
}

// Counts what the toolkit logs while it lives: warnings and errors become
// message boxes in the real program.
class LogCounter : public wxLog {
public:
    // Installs itself as the active log target and puts the previous one back when destroyed, so
    // instances must end in reverse order of creation.
    LogCounter() : old(wxLog::SetActiveTarget(this)) {}
    ~LogCounter() override { wxLog::SetActiveTarget(old); }
    std::vector<std::string> logged;

protected:
    // Every level is collected, not only warnings and errors, so any logged text fails a check
    // that expects silence.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { logged.push_back(text.ToStdString()); }

private:
    wxLog* old;
};

// The messages the program shows while it lives, and whether the main
// window was still on the screen for each.
class MessageCollector {
public:
    struct Message {
        std::string caption;
        std::string text;
        bool overWindow;
    };
    // The hook is a plain function pointer, so the lambda cannot capture; watched and seen are
    // static for that reason. Clearing seen here gives each collector an empty list, and only one
    // collector should live at a time.
    explicit MessageCollector(wxWindow* window) : old(showMessageHook)
    {
        watched = window;
        seen.clear();
        showMessageHook = [](const std::string& caption, const std::string& text) {
            // The top-level list is checked before IsShown, so a window that was already destroyed
            // is never touched; overWindow is true only while the frame is still listed and shown.
            const bool shown = watched && wxTopLevelWindows.Find(watched) && watched->IsShown();
            seen.push_back({caption, text, shown});
        };
    }
    ~MessageCollector() { showMessageHook = old; }
    static std::vector<Message> seen;

private:
    static wxWindow* watched;
    void (*old)(const std::string&, const std::string&);
};
std::vector<MessageCollector::Message> MessageCollector::seen;
wxWindow* MessageCollector::watched = nullptr;

// Gives empty text when the file is missing or cannot be opened.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a directory.
std::vector<std::string> FileNames(const std::string& dir)
{
    wxArrayString found;
    // Hidden names are included so that leftover temporary files are seen. Without wxDIR_DIRS,
    // directories are neither listed nor entered.
    wxDir::GetAllFiles(wxString::FromUTF8(dir), &found, "", wxDIR_FILES | wxDIR_HIDDEN);
    std::vector<std::string> names;
    for (const wxString& path : found)
        names.push_back(wxFileName(path).GetFullName().ToStdString());
    return names;
}

// Reads the configuration file as the program left it.
std::unique_ptr<wxFileConfig> StoredFile()
{
    const wxString path = wxString::FromUTF8(ConfigFilePath());
    EXPECT_TRUE(wxFileName::FileExists(path));
    return std::make_unique<wxFileConfig>("", "", path, "", wxCONFIG_USE_LOCAL_FILE);
}

// A key that WriteSettings writes but ReadSettings ignores shows up here as a default instead of
// the other value. A key written without a row in the table breaks the entry count.
TEST(Settings, EveryKeyRoundTripsAtANonDefaultValue)
{
    SetOtherValues();
    wxFileConfig store("", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    WriteSettings(store);
    // The reset comes between the write and the read, so no other value can survive in memory and
    // pass as read.
    ResetSettings();
    ReadSettings(store);
    for (const SettingCase& c : settingCases) {
        EXPECT_EQ(Value(c), c.other) << c.key;
        EXPECT_TRUE(store.HasEntry(c.key)) << c.key;
    }
    EXPECT_EQ(store.GetNumberOfEntries(), static_cast<size_t>(std::size(settingCases)));
}

TEST(Settings, MissingKeysTakeTheirDefaults)
{
    // Every variable starts away from its default, so each default must be set by ReadSettings
    // itself.
    SetOtherValues();
    auto store = StoreFromText("");
    ReadSettings(*store);
    for (const SettingCase& c : settingCases)
        EXPECT_EQ(Value(c), c.def) << c.key;
}

// The rule the cases pin down: a value outside a setting's range, or one that is not a number,
// takes the default. Flags take the default unless the value is 0 or 1, so Logical=7 gives 1 while
// Marks=5 gives 0. VPos keeps 1023 but turns 1024 into -1. Clues=4294967298 checks that a number
// beyond 32 bits does not wrap into range.
TEST(Settings, ValuesOutOfRangeAreBroughtIntoRange)
{
    const struct {
        const char* line;
        int* number;
        bool* flag;
        int expected;
    } cases[] = {
        {"Style=3", &optStyle, nullptr, StyleSquares},
        {"Style=-1", &optStyle, nullptr, StyleSquares},
        {"Style=2", &optStyle, nullptr, StyleHexagonal},
        {"Style=hexagons", &optStyle, nullptr, StyleSquares},
        {"Game=2", &optGame, nullptr, GameNormal},
        {"Game=1", &optGame, nullptr, GameCross},
        {"Start=4", &optStart, nullptr, StartDisplace},
        {"Start=-1", &optStart, nullptr, StartDisplace},
        {"Start=3", &optStart, nullptr, StartPerimeter},
        {"Start=0", &optStart, nullptr, StartNone},
        {"prevStart=3", &optPrevStart, nullptr, StartDisplace},
        {"prevStart=0", &optPrevStart, nullptr, StartNone},
        {"Finish=4", &optFinish, nullptr, FinishOpened},
        {"Finish=0", &optFinish, nullptr, 0},
        {"Counter=3", &optCounter, nullptr, CounterNormal},
        {"Clues=4", &optClues, nullptr, HelpNone},
        {"Clues=4294967298", &optClues, nullptr, HelpNone},
        {"Centre=13", &optCentre, nullptr, CentreHorizontal | CentreVertical},
        {"Centre=255", &optCentre, nullptr, CentreHorizontal | CentreVertical},
        {"Centre=4", &optCentre, nullptr, CentreHorizontal},
        {"Centre=0", &optCentre, nullptr, 0},
        {"HPos=-5", &optHPos, nullptr, -1},
        {"HPos=100000", &optHPos, nullptr, -1},
        {"HPos=0", &optHPos, nullptr, 0},
        {"VPos=200", &optVPos, nullptr, 200},
        {"VPos=1023", &optVPos, nullptr, 1023},
        {"VPos=1024", &optVPos, nullptr, -1},
        {"Logical=0", nullptr, &optLogical, 0},
        {"Logical=7", nullptr, &optLogical, 1},
        {"Tips=maybe", nullptr, &optTips, 1},
        {"Sound=1", nullptr, &optSound, 1},
        {"Marks=5", nullptr, &optMarks, 0},
        {"Tracking=-1", nullptr, &optTracking, 0},
    };
    LogCounter logs;
    for (const auto& c : cases) {
        // Each case starts from the defaults so that earlier cases leave nothing behind.
        ResetSettings();
        // Start from a value the case must overwrite.
        if (c.number)
            *c.number = 77;
        else
            *c.flag = !c.expected;
        // The seed value (77, or the flag opposite the expected value) makes a ReadSettings that
        // leaves the variable untouched fail.
        auto store = StoreFromText(std::string(c.line) + "\n");
        ReadSettings(*store);
        const int got = c.number ? *c.number : (*c.flag ? 1 : 0);
        EXPECT_EQ(got, c.expected) << c.line;
    }
    // Taken silently: nothing for the toolkit to put in a box.
    EXPECT_TRUE(logs.logged.empty()) << logs.logged.front();
}

// Whether a menu item and the tool of the same id are checked or pressed.
bool Checked(int id)
{
    // Both read the program's global menuBar and toolBar, so they are called here only while a
    // GameRunner is alive.
    return menuBar->IsChecked(id);
}

bool Pressed(int id)
{
    return toolBar->GetToolState(id);
}

TEST(StartUp, FirstStartTakesTheDefaultsAndExitWritesEveryKey)
{
    // Removes any stored file so that this is a first start. SetOtherValues then proves that the
    // defaults come from start-up, not from memory.
    ForgetStoredSettings();
    SetOtherValues();
    wxPoint closedAt;
    {
        GameRunner game;
        ASSERT_TRUE(game.started);
        ASSERT_NE(game.frame, nullptr);
        EXPECT_EQ(game.frame->GetTitle(), "Zandrel");
        for (const SettingCase& c : settingCases)
            EXPECT_EQ(Value(c), c.def) << c.key;
        EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(UserDataDir())));

        EXPECT_EQ(currentBoard, squaresBoard);
        EXPECT_EQ(currentBoard->name, "Squares");
        EXPECT_EQ(currentBoard->levelId, LevelBeginner);
        EXPECT_EQ(currentBoard->tileSizeIndex, 1);
        // All three boards are built at start-up, not only the current one, and each begins at the
        // beginner level.
        for (Board* board : {squaresBoard, hexagonsBoard, hexagonalBoard}) {
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->levelId, LevelBeginner) << board->name;
            EXPECT_GT(board->cellCount, 0) << board->name;
        }
        EXPECT_EQ(hexagonsBoard->name, "Hexagons");
        EXPECT_EQ(hexagonalBoard->name, "Hexagonal");

        // Menu marks and tools of the default settings.
        const int checkedAtFirst[] = {CmdSquares,          CmdClear,          LevelBeginner, CmdTooltips,
                                      CmdCentreHorizontal, CmdCentreVertical, CmdMedium,     CmdHelpNone};
        const int uncheckedAtFirst[] = {CmdHexagons, CmdHexagonal, CmdCross, LevelIntermediate, CmdSmall, CmdHelpClues};
        for (int id : checkedAtFirst)
            EXPECT_TRUE(Checked(id)) << id;
        for (int id : uncheckedAtFirst)
            EXPECT_FALSE(Checked(id)) << id;
        EXPECT_TRUE(Pressed(CmdSquares));
        EXPECT_TRUE(Pressed(ToolClear));
        EXPECT_FALSE(Pressed(ToolWrap));
        EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoMark), "Manual marking");
        EXPECT_EQ(toolBar->GetToolShortHelp(ToolCross), "Cross");
        EXPECT_TRUE(game.frame->IsShown());
        // Sound is off: no sound is loaded.
        for (Sound* sound : {winSound, dieSound, openSound, markSound})
            EXPECT_EQ(sound, nullptr);
        // Centred on the screen both ways.
        const wxRect area = wxDisplay(game.frame).GetClientArea();
        const wxRect frame = game.frame->GetScreenRect();
        // A tolerance of 1 allows an odd leftover: an area 1920 wide and a frame 601 wide leave
        // 1319, split 659 and 660.
        EXPECT_NEAR(frame.x - area.x, area.GetRight() - frame.GetRight(), 1);
        EXPECT_NEAR(frame.y - area.y, area.GetBottom() - frame.GetBottom(), 1);
        // Taken inside the scope, because exit stores HPos and VPos from wherever the window is
        // when it closes.
        closedAt = game.frame->GetPosition();
    }
    // The run wrote every key, at its default but for the position the
    // window had when it closed.
    auto stored = StoredFile();
    for (const SettingCase& c : settingCases) {
        long value = -999;
        EXPECT_TRUE(stored->Read(c.key, &value)) << c.key;
        const std::string key = c.key;
        const int expected = key == "HPos" ? closedAt.x : key == "VPos" ? closedAt.y : c.def;
        EXPECT_EQ(value, expected) << c.key;
    }
    // And each board's own keys in its group.
    for (const char* group : {"Squares", "Hexagons", "Hexagonal"}) {
        EXPECT_EQ(stored->ReadLong(wxString(group) + "/Level", -1), LevelBeginner) << group;
        EXPECT_EQ(stored->ReadLong(wxString(group) + "/Size", -1), 1) << group;
    }
    // Never the toolkit's default file, which clashes with the data directory.
    EXPECT_FALSE(wxFileName::Exists(wxString::FromUTF8(TestHome() + "/.Zandrel")));
}

TEST(StartUp, AStartedProgramReadsBackWhatTheLastOneWrote)
{
    ForgetStoredSettings();
    {
        GameRunner first;
        ASSERT_TRUE(first.started);
        // As the commands and dialogs would leave them during the run.
        optStyle = StyleHexagonal;
        // The options are set directly, as the commands would set them, so exit writes them.
        optGame = GameCross;
        optClues = HelpWhere;
        optTips = false;
        // With centring off, the second start places the window at the stored position instead of
        // centring it.
        optCentre = 0;
        optAutoOpen = true;
        // Where the window is when it closes.
        first.frame->Move(30, 200);
    }
    // The reset between runs makes every checked value come from the file the first run wrote.
    ResetSettings();
    GameRunner second;
    ASSERT_TRUE(second.started);
    EXPECT_EQ(optStyle, StyleHexagonal);
    EXPECT_EQ(optGame, GameCross);
    EXPECT_EQ(optTips, false);
    EXPECT_EQ(currentBoard, hexagonalBoard);
    EXPECT_TRUE(Pressed(CmdHexagonal));
    EXPECT_TRUE(Checked(CmdHexagonal));
    EXPECT_FALSE(Checked(CmdSquares));
    EXPECT_TRUE(Pressed(ToolCross));
    EXPECT_TRUE(Checked(CmdCross));
    EXPECT_TRUE(Checked(CmdHelpWhere));
    EXPECT_FALSE(Checked(CmdTooltips));
    EXPECT_FALSE(Checked(CmdCentreHorizontal));
    EXPECT_FALSE(Checked(CmdCentreVertical));
    // Tooltips off: the tools have no texts.
    EXPECT_EQ(toolBar->GetToolShortHelp(CmdSquares), "");
    EXPECT_EQ(toolBar->GetToolShortHelp(ToolAutoOpen), "");
    // Not centred: the stored position is kept.
    EXPECT_EQ(second.frame->GetPosition(), wxPoint(30, 200));
}

}  // namespace

namespace {

TEST(StartUp, SavedLayoutsAndBoardSettingsSurviveARestart)
{
    ForgetStoredSettings();
    const LevelSize layout{20, 12, 44};
    {
        GameRunner first;
        ASSERT_TRUE(first.started);
        currentBoard = squaresBoard;
        // With one saved layout, it must come back at index 0. A records block for it must also
        // exist after the restart.
        ASSERT_GE(AddLayout(squaresBoard->layoutNames, layout), 0);
        squaresBoard->customSize = layout;
        squaresBoard->SetTileSize(2);
    }
    ResetSettings();
    GameRunner second;
    ASSERT_TRUE(second.started);
    EXPECT_EQ(FindLayout(squaresBoard->layoutNames, layout), 0);
    EXPECT_EQ(squaresBoard->customSize, layout);
    EXPECT_EQ(squaresBoard->tileSizeIndex, 2);
    EXPECT_NE(squaresBoard->records.FindGameStats(LevelCustom, layout, false, false, false), nullptr);
}

}  // namespace

namespace {

TEST(ShutDown, ASettingsFileThatCannotBeWrittenIsToldOfAndKeptWhole)
{
    ForgetStoredSettings();
    { GameRunner first; }
    const std::string path = ConfigFilePath();
    const std::string dir = wxFileName(wxString::FromUTF8(path)).GetPath().ToStdString();
    // The saved text must be longer than the 64-byte limit set below, so the rewrite is sure to
    // fail part way.
    const std::string old = FileText(path);
    ASSERT_GT(old.size(), 64u);
    // Left by a run killed while it wrote; gone at the next start.
    std::ofstream(path + TemporaryMark + "k3J9x2") << "Style=2\n";

    GameRunner game;
    ASSERT_TRUE(game.started);
    // The start must remove the stale temporary file, leaving only the settings file.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"Zandrel.conf"});
    optStyle = StyleHexagonal;
    // A file-size limit far below the settings file: writes past it fail
    // (and would raise SIGXFSZ).
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit normal = limit;
    // Only the soft limit is lowered, so it can be raised back without privilege.
    limit.rlim_cur = 64;
    {
        MessageCollector messages(game.frame);
        LogCounter logs;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        // Close runs while the limit is in force, so the save at exit is the write that fails.
        game.Close();
        setrlimit(RLIMIT_FSIZE, &normal);
        // The text after << is built only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(logs.logged.empty()) << logs.logged.front();
    }
    int told = 0;
    for (const auto& m : MessageCollector::seen) {
        if (m.caption != "Settings")
            continue;
        told++;
        // A write past RLIMIT_FSIZE fails with EFBIG when SIGXFSZ does not end the process, so the
        // message carries that error text.
        EXPECT_EQ(m.text, "The settings could not be saved to " + path + ": " + std::strerror(EFBIG) +
                              ".\nThe old settings file was kept.");
        EXPECT_TRUE(m.overWindow) << "told after the window had gone";
    }
    EXPECT_EQ(told, 1);
    // The old file is byte for byte intact, and no temporary file is left beside it.
    EXPECT_EQ(FileText(path), old);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"Zandrel.conf"});
}

TEST(StartUp, ASettingsFileThatCannotBeReadIsToldOfAndLeftAlone)
{
    const std::string path = ConfigFilePath();
    enum class Kind { Loop, Unreadable, Huge };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"a link that goes round", Kind::Loop},
        {"a file that may not be read", Kind::Unreadable},
        // Far more than the game ever writes: reading it all would hold up
        // the start.
        {"a file of 4 MB", Kind::Huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads files of any mode.
        if (c.kind == Kind::Unreadable && geteuid() == 0)
            continue;
        ForgetStoredSettings();
        { GameRunner first; }
        if (c.kind == Kind::Loop) {
            unlink(path.c_str());
            ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
        } else if (c.kind == Kind::Unreadable) {
            ASSERT_EQ(chmod(path.c_str(), 0), 0);
        } else {
            // 4L << 20 is 4194304 bytes; truncate makes the file that long, filled with zero
            // bytes.
            ASSERT_EQ(truncate(path.c_str(), 4L << 20), 0);
        }
        struct stat before;
        // lstat looks at the link itself in the loop case, so the checks after exit compare the
        // name, not its target.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        wxString caption, message;
        std::unique_ptr<GameRunner> game;
        {
            LogCounter logs;
            // wxTEST_DIALOG evaluates the expression and expects the listed dialogs in order;
            // AnswerMessage presses OK and records the caption and text.
            wxTEST_DIALOG(game = std::make_unique<GameRunner>(), AnswerMessage(wxID_OK, &caption, &message));
            EXPECT_TRUE(logs.logged.empty()) << logs.logged.front();
        }
        ASSERT_TRUE(game->started);
        EXPECT_EQ(caption, "Settings");
        EXPECT_TRUE(message.StartsWith("The settings file " + wxString::FromUTF8(path) + " could not be read: "))
            << message;
        EXPECT_TRUE(message.EndsWith("It was left as it is, and the settings of this session will not be saved."))
            << message;
        // A changed setting that would be written if the program saved at exit.
        optStyle = StyleHexagonal;
        {
            MessageCollector messages(game->frame);
            game.reset();
            EXPECT_TRUE(MessageCollector::seen.empty()) << MessageCollector::seen.front().text;
        }
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // The same inode, mode and mtime show the file was neither replaced nor rewritten.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        unlink(path.c_str());
    }
    ForgetStoredSettings();
}

// A message box answered with OK when it comes; none may come.
class MaybeMessage : public AnswerMessage {
public:
    MaybeMessage(wxString* caption, wxString* message) : AnswerMessage(wxID_OK, caption, message)
    {
        // An optional expectation passes when no dialog comes; the link-to-nothing row shows none.
        m_isOptional = true;
    }
};

TEST(StartUp, SettingsAndRecordsNamesThatAreNoRegularFilesAreToldOfAndLeftAlone)
{
    using namespace file_kinds;
    const std::string settings = ConfigFilePath();
    const std::string records = UserDataDir() + "/kelbsqr.tym";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ForgetStoredSettings();
        ASSERT_TRUE(MakeDirectories(UserDataDir()));
        ASSERT_TRUE(MakeDirectories(DirectoryPart(settings)));
        // A row that cannot be made must fail with EPERM, which happens for device nodes without
        // root; short-circuiting means records was never attempted, so only settings needs
        // removing.
        if (!Make(row.kind, settings) || !Make(row.kind, records)) {
            ASSERT_EQ(errno, EPERM) << std::strerror(errno);
            Remove(settings);
            continue;  // device nodes need root
        }
        const Shape settingsBefore = ShapeOf(settings), recordsBefore = ShapeOf(records);
        optStyle = StyleHexagonal;
        std::unique_ptr<GameRunner> game;
        wxString captions[2], texts[2];
        {
            // Opening a FIFO for reading blocks until a writer comes; the alarm makes that open
            // fail with EINTR, so the test fails instead of hanging.
            HangGuard guard(20);
            LogCounter logs;
            wxTEST_DIALOG(game = std::make_unique<GameRunner>(), MaybeMessage(&captions[0], &texts[0]),
                          MaybeMessage(&captions[1], &texts[1]));
            EXPECT_TRUE(logs.logged.empty()) << logs.logged.front();
        }
        ASSERT_TRUE(game->started);
        // The settings are the defaults.
        EXPECT_EQ(optStyle, StyleSquares);
        if (!row.reason) {
            EXPECT_EQ(captions[0], "") << texts[0];
        } else {
            // The records dialog comes first and the settings dialog second, so the order of the
            // answers matters.
            EXPECT_EQ(captions[0], "Records");
            EXPECT_EQ(texts[0], wxString::FromUTF8("The records file " + records + " could not be read: " + row.reason +
                                                   ".\nIt was left as it is, and the Squares records of this "
                                                   "session will not be saved."));
            EXPECT_EQ(captions[1], "Settings");
            EXPECT_EQ(texts[1], wxString::FromUTF8("The settings file " + settings + " could not be read: " +
                                                   row.reason +
                                                   ".\nIt was left as it is, and the settings of this session "
                                                   "will not be saved."));
        }
        // Changes a record so that exit would have something to save.
        squaresBoard->records.levels[0][0].played = 1;
        {
            HangGuard guard(20);
            MessageCollector messages(game->frame);
            game.reset();
            EXPECT_TRUE(MessageCollector::seen.empty()) << MessageCollector::seen.front().text;
        }
        // Type, inode, device numbers and link target are all unchanged.
        EXPECT_EQ(ShapeOf(settings), settingsBefore);
        EXPECT_EQ(ShapeOf(records), recordsBefore);
        if (!row.reason) {
            // A link to nothing is a file not made yet: it is made through the link.
            std::vector<std::string> names = FileNames(DirectoryPart(settings));
            std::sort(names.begin(), names.end());
            // Sorted because directory listing order is not fixed; the save went through the
            // dangling link and created its target.
            EXPECT_EQ(names, (std::vector<std::string>{"Zandrel.conf", "Zandrel.conf.absent"}));
            EXPECT_GT(FileText(records + ".absent").size(), 72u);
        }
        Remove(settings);
        Remove(records);
    }
    ForgetStoredSettings();
}

TEST(StartUp, ADataDirectoryThatCannotBeWrittenIsToldOfOnceAndLeftAlone)
{
    const std::string data = UserDataDir();
    const std::string parent = wxFileName(wxString::FromUTF8(data)).GetPath().ToStdString();
    const struct {
        const char* name;
        std::string blocked;  // a file where a directory should be
        mode_t mode;          // otherwise the directory's mode
        bool guarded;         // whether its lock can still be taken
    } cases[] = {
        {"a file in its place", data, 0, false},
        {"a file in its parent's place", parent, 0, false},
        {"a read-only directory", "", 0500, true},
        {"a directory that cannot be entered", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetStoredSettings();
        std::string kept;
        // The mode cases need a first run to write the records file whose text is kept for
        // comparison.
        if (c.blocked.empty()) {
            // Root writes in read-only directories all the same.
            if (geteuid() == 0)
                continue;
            { GameRunner first; }
            kept = FileText(data + "/kelbsqr.tym");
            ASSERT_FALSE(kept.empty());
            // The mode is set only after the first run, and 0700 is restored before kept is read
            // back; under mode 0 the file could not be read at all.
            chmod(data.c_str(), c.mode);
        } else {
            // Any directory at the blocked path is removed, so the file can take its place.
            wxFileName::Rmdir(wxString::FromUTF8(c.blocked), wxPATH_RMDIR_RECURSIVE);
            // The directories above it, which an earlier test may not have made.
            MakeDirectories(DirectoryPart(c.blocked));
            std::ofstream(c.blocked) << "not a directory";
        }
        wxString caption, message;
        std::unique_ptr<GameRunner> game;
        wxTEST_DIALOG(game = std::make_unique<GameRunner>(), AnswerMessage(wxID_OK, &caption, &message));
        ASSERT_TRUE(game->started);
        EXPECT_EQ(caption, "Records");
        EXPECT_TRUE(message.StartsWith("Records cannot be saved in " + wxString::FromUTF8(data) + ": ")) << message;
        EXPECT_TRUE(message.EndsWith("The records of this session will not be saved; the old records files are kept."))
            << message;
        // Without the lock another copy could be writing the settings.
        EXPECT_EQ(message.Contains("the settings of this session will not be saved either"), !c.guarded) << message;
        const std::string settings = FileText(ConfigFilePath());
        // Flipping the style makes a saved file differ from the text captured before, whichever
        // style was loaded.
        optStyle = optStyle == StyleHexagonal ? StyleSquares : StyleHexagonal;
        {
            MessageCollector messages(game->frame);
            game.reset();
            EXPECT_TRUE(MessageCollector::seen.empty()) << MessageCollector::seen.front().text;
        }
        // Unchanged when unguarded; rewritten with the new style when the lock was held.
        EXPECT_EQ(FileText(ConfigFilePath()) == settings, !c.guarded);
        if (c.blocked.empty()) {
            chmod(data.c_str(), 0700);
            EXPECT_EQ(FileText(data + "/kelbsqr.tym"), kept);
        } else {
            EXPECT_EQ(FileText(c.blocked), "not a directory");
            unlink(c.blocked.c_str());
        }
    }
    ForgetStoredSettings();
}

TEST(StartUp, ALockThatCannotBeTakenIsToldOfAndNothingIsSaved)
{
    ForgetStoredSettings();
    { GameRunner first; }
    const std::string lock = UserDataDir() + "/Zandrel.lock";
    const std::string records = UserDataDir() + "/kelbsqr.tym";
    const std::string settings = FileText(ConfigFilePath());
    const std::string kept = FileText(records);
    ASSERT_FALSE(settings.empty());
    ASSERT_FALSE(kept.empty());
    // The first run must have left a lock file; a directory takes its place, which the program
    // rejects as not a regular file.
    ASSERT_EQ(unlink(lock.c_str()), 0);
    ASSERT_EQ(mkdir(lock.c_str(), 0700), 0);
    // What a copy that took the lock before writes as it saves: left alone.
    const std::vector<std::string> saving = {records + TemporaryMark + "ABCDEF",
                                             ConfigFilePath() + TemporaryMark + "ABCDEF"};
    for (const std::string& path : saving)
        std::ofstream(path) << "being written";

    wxString caption, message;
    std::unique_ptr<GameRunner> game;
    wxTEST_DIALOG(game = std::make_unique<GameRunner>(), AnswerMessage(wxID_OK, &caption, &message));
    ASSERT_TRUE(game->started);
    ASSERT_NE(game->frame, nullptr);
    EXPECT_EQ(caption, "Zandrel");
    EXPECT_EQ(message, "The lock file " + wxString::FromUTF8(lock) + " cannot be used: Not a regular file.\nWithout it "
                       "a second copy of Zandrel could play on the same files, so the settings and records of this "
                       "session will not be saved; the old files are kept.");
    optStyle = StyleHexagonal;
    // A records change that a save would write.
    squaresBoard->records.levels[0][0].played += 3;
    {
        MessageCollector messages(game->frame);
        game.reset();
        EXPECT_TRUE(MessageCollector::seen.empty()) << MessageCollector::seen.front().text;
    }
    EXPECT_EQ(FileText(ConfigFilePath()), settings);
    EXPECT_EQ(FileText(records), kept);
    for (const std::string& path : saving)
        EXPECT_EQ(FileText(path), "being written") << path;
    struct stat st;
    ASSERT_EQ(lstat(lock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ForgetStoredSettings();
}

TEST(StartUp, ASecondCopyThatCannotCallTheFirstSaysItRuns)
{
    // A data directory too deep for a socket name beside its lock.
    const std::string home = std::getenv("XDG_DATA_HOME");
    // Precondition: XDG_DATA_HOME is set. The 110-character name makes a socket path beside the
    // lock longer than sockaddr_un's sun_path, which is 108 bytes on Linux.
    const std::string deep = home + "/" + std::string(110, 'd');
    setenv("XDG_DATA_HOME", deep.c_str(), 1);
    ForgetStoredSettings();
    {
        GameRunner first;
        ASSERT_TRUE(first.started);
        ASSERT_NE(first.frame, nullptr);
        const std::vector<std::string> files = FileNames(UserDataDir());
        struct stat before;
        ASSERT_EQ(stat(UserDataDir().c_str(), &before), 0);

        wxString caption, message;
        // The harness instance is saved, set again right after GameApp is built and again after it
        // is destroyed, so code after the block sees the harness.
        wxAppConsole* harness = wxApp::GetInstance();
        {
            GameApp second;
            wxApp::SetInstance(harness);
            bool started = false;
            // OnInit reports success after the message; OnRun and OnExit then return 0 without
            // entering a loop.
            wxTEST_DIALOG(started = second.OnInit(), AnswerMessage(wxID_OK, &caption, &message));
            EXPECT_TRUE(started);
            EXPECT_EQ(message, "Zandrel is already running.");
            EXPECT_EQ(second.OnRun(), 0);
            EXPECT_EQ(second.OnExit(), 0);
        }
        wxApp::SetInstance(harness);
        EXPECT_TRUE(first.frame->IsShown());
        // The same names and a directory mtime unchanged to the nanosecond show that the second
        // copy made and removed nothing in the data directory.
        EXPECT_EQ(FileNames(UserDataDir()), files);
        struct stat after;
        ASSERT_EQ(stat(UserDataDir().c_str(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
    ForgetStoredSettings();
    // Puts the environment back and removes the deep directory, so later tests use the usual data
    // location.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    wxFileName::Rmdir(wxString::FromUTF8(deep), wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
