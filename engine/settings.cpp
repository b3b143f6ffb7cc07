/*
 * Defines the settings and helpUsed and gives them their defaults through ResetSettings: a normal
 * StyleSquares game with the Displace start, no help, logical layouts, marks and every automatic
 * option off, sound off with only the win and die switches on, and the board centred both ways. A
 * static object runs ResetSettings during static initialization, before main.
 */
#include "engine/settings.h"

int optStyle;
int optGame;
int optStart;
int optPrevStart;
int optFinish;
int optCounter;
int optClues;
bool optLogical;
bool optMarks;
bool optWraparound;
bool optTracking;
bool optAutoMark;
bool optAutoOpen;
bool optAutoClear;
bool optSound;
bool optWinSound;
bool optDieSound;
bool optOpenSound;
bool optMarkSound;
bool optTips;
int optCentre;
int optHPos;
int optVPos;

int helpUsed;

int maxBoardWidth = 1200;
int maxBoardHeight = 800;

void ResetSettings()
{
    optStyle = StyleSquares;
    optGame = GameNormal;
    optStart = StartDisplace;
    optPrevStart = StartDisplace;
    optFinish = FinishOpened;
    optCounter = CounterNormal;
    optClues = HelpNone;
    optLogical = true;
    optMarks = false;
    optWraparound = false;
    optTracking = false;
    optAutoMark = false;
    optAutoOpen = false;
    optAutoClear = false;
    optSound = false;
    optWinSound = true;
    optDieSound = true;
    optOpenSound = false;
    optMarkSound = false;
    optTips = true;
    optCentre = CentreHorizontal | CentreVertical;
    optHPos = -1;
    optVPos = -1;
    helpUsed = HelpNone;
}

namespace {
// Gives the settings their defaults before main runs.
const struct DefaultSettings {
    DefaultSettings() { ResetSettings(); }
} defaultSettings;
}
