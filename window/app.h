#pragma once

#include <string>

#include <wx/app.h>

class Board;
class wxConfigBase;

// The three boards, one per style; created at start-up, deleted at exit.
extern Board* squaresBoard;
extern Board* hexagonsBoard;
extern Board* hexagonalBoard;

class GameApp : public wxApp {
public:
    GameApp();
    ~GameApp() override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    // True when another copy runs on the same data directory; that copy is
    // then asked to come to the front, or the player is told. Otherwise
    // this copy holds the data directory's lock, or plays unguarded.
    bool AnotherCopyRuns(const std::string& dataDir);

    bool otherCopy = false;
};

// Writes the settings and every board's settings and records, once per run;
// the main window calls it as it closes, the shut-down if it has not.
void SaveSettingsAndRecords();

// Makes the board of a style: 0 Squares, 1 Hexagons, 2 Hexagonal.
Board* MakeBoard(int style);
// The board of a style; Squares for any value but 1 and 2.
Board* BoardOfStyle(int style);

// Reads every setting from the store, each brought into its range; a
// missing or unreadable key gives the default.
void ReadSettings(wxConfigBase& config);
// Writes every setting to the store.
void WriteSettings(wxConfigBase& config);
