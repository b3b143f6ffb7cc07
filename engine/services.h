#pragma once

#include <string>

class wxBitmap;
class Board;

// What the board engine needs of the game panel. The window's GamePanel
// implements it; engine tests use a recording fake.
class PanelServices {
public:
    virtual ~PanelServices() = default;

    // Draws a picture into the off-screen board bitmap at a position measured
    // from the board's first pixel, and records the changed area.
    virtual void DrawTile(int x, int y, const wxBitmap& tile) = 0;
    // Copies the changed area of the board bitmap to the screen.
    virtual void Flush() = 0;
    // Whether the game is paused.
    virtual bool IsPaused() const = 0;
    // Resets the panel for a new game of the given board pixel size.
    virtual void NewGame(int width, int height, int minesLeft, int safeClosed) = 0;
    // Starts the clock at the first click of a game.
    virtual void StartTiming() = 0;
    // Stops the clock, shows the final face; returns the game time in ms (at least 1).
    virtual int StopTiming(bool lost) = 0;
    // Sets the two big counters: mines, then safe cells.
    virtual void SetCounters(int mines, int safeCells) = 0;
    // Shows a hint count, or blanks it with -1.
    virtual void SetHintCount(int count) = 0;
};

// A panel that does nothing: the engine's default until a real one is set.
class NullPanel : public PanelServices {
public:
    void DrawTile(int, int, const wxBitmap&) override {}
    void Flush() override {}
    bool IsPaused() const override { return false; }
    void NewGame(int, int, int, int) override {}
    void StartTiming() override {}
    int StopTiming(bool) override { return 1; }
    void SetCounters(int, int) override {}
    void SetHintCount(int) override {}
};

// The panel the engine draws on; never null.
extern PanelServices* gamePanel;

// Sounds the board plays.
enum class GameSound { Win, Die, Open, Mark };

// Plays a sound when sound is on and that sound's switch is on; the window
// installs the real player.
extern void (*playSoundHook)(GameSound sound);
void PlayGameSound(GameSound sound);
// Silences every sound still playing; a new game calls it first.
extern void (*stopSoundsHook)();
void StopGameSounds();

// Runs the custom-size dialog for a board; true when it was accepted and the
// board's customSize was set. Without a window it acts as cancelled.
extern bool (*runCustomSizeDialog)(Board& board);

// Tells the player something in a message box (caption, text); the window
// installs the real one. Without it the message goes to standard error.
extern void (*showMessageHook)(const std::string& caption, const std::string& text);
void ShowMessage(const std::string& caption, const std::string& text);

