#pragma once

// Program-wide settings, one variable per settings key. Reading and writing
// them belongs to the application; the engine only reads them.
extern int optStyle;       // 0 Squares, 1 Hexagons, 2 Hexagonal
extern int optGame;        // 0 normal, 1 Cross
extern int optStart;       // 0 None, 1 Displace, 2 Blank, 3 Perimeter
extern int optPrevStart;
extern int optFinish;      // bit 0 Opened, bit 1 Marked
extern int optCounter;     // 0 Normal, 1 Remove, 2 Update
extern int optClues;       // 0 None, 1 Clues, 2 Where, 3 What
extern bool optLogical;
extern bool optMarks;
extern bool optWraparound;
extern bool optTracking;
extern bool optAutoMark;
extern bool optAutoOpen;
extern bool optAutoClear;
extern bool optSound;
extern bool optWinSound;
extern bool optDieSound;
extern bool optOpenSound;
extern bool optMarkSound;
extern bool optTips;
extern int optCentre;      // bit 4 horizontal, bit 8 vertical
extern int optHPos;
extern int optVPos;

// Highest help level used in the current game; never stored.
extern int helpUsed;

// Largest board area in pixels that the screen leaves; measured by the game panel.
extern int maxBoardWidth;
extern int maxBoardHeight;

// Puts every setting back to its default.
void ResetSettings();
