#pragma once

#include <wx/app.h>

class Board;
class wxConfigBase;

// The three boards, one per style; created at start-up, deleted at exit.
extern Board* squaresBoard;
extern Board* hexagonsBoard;
extern Board* hexagonalBoard;

class GameApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

// Makes the board of a style: 0 Squares, 1 Hexagons, 2 Hexagonal.
Board* MakeBoard(int style);
// The board of a style; Squares for any value but 1 and 2.
Board* BoardOfStyle(int style);

// Reads every setting from the store, each brought into its range; a
// missing or unreadable key gives the default.
void ReadSettings(wxConfigBase& config);
// Writes every setting to the store.
void WriteSettings(wxConfigBase& config);
