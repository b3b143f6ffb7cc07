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
    optStyle = 0;
    optGame = 0;
    optStart = 1;
    optPrevStart = 1;
    optFinish = 1;
    optCounter = 0;
    optClues = 0;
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
    optCentre = 12;
    optHPos = -1;
    optVPos = -1;
    helpUsed = 0;
}

namespace {
// Gives the settings their defaults before main runs.
const struct DefaultSettings {
    DefaultSettings() { ResetSettings(); }
} defaultSettings;
}
