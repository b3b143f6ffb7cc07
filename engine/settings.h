#pragma once

// Program-wide settings, one variable per settings key. Reading and writing
// them belongs to the application; the engine only reads them.

// The values of the integer settings, as they are stored.
enum BoardStyle : int { StyleSquares = 0, StyleHexagons = 1, StyleHexagonal = 2 };
enum GameType : int { GameNormal = 0, GameCross = 1 };
enum StartCondition : int { StartNone = 0, StartDisplace = 1, StartBlank = 2, StartPerimeter = 3 };
enum FinishBits : int { FinishOpened = 1, FinishMarked = 2 };
enum CounterMode : int { CounterNormal = 0, CounterRemove = 1, CounterUpdate = 2 };
enum HelpLevel : int { HelpNone = 0, HelpClues = 1, HelpWhere = 2, HelpWhat = 3 };
// The toolkit's direction flags.
enum CentreBits : int { CentreHorizontal = 4, CentreVertical = 8 };

extern int optStyle;       // BoardStyle
extern int optGame;        // GameType
extern int optStart;       // StartCondition
extern int optPrevStart;   // StartCondition
extern int optFinish;      // FinishBits
extern int optCounter;     // CounterMode
extern int optClues;       // HelpLevel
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
extern int optCentre;      // CentreBits
extern int optHPos;
extern int optVPos;

// Highest HelpLevel used in the current game; never stored.
extern int helpUsed;

// Largest board area in pixels that the screen leaves; measured by the game panel.
extern int maxBoardWidth;
extern int maxBoardHeight;

// Puts every setting back to its default.
void ResetSettings();

// A normal game under the Perimeter start: the first click opens the rim.
inline bool PerimeterStart() { return optGame == GameNormal && optStart == StartPerimeter; }
// The first click's layout must be solvable by logic from where play starts.
inline bool LayoutMustBeSolvable()
{
    return optGame == GameCross || (optLogical && (optStart == StartBlank || optStart == StartPerimeter));
}
// Wrap-around is asked for and the game type and start allow it; whether the
// board's size allows it is the board's question.
inline bool WrapAroundAsked() { return optWraparound && optGame == GameNormal && optStart != StartPerimeter; }
