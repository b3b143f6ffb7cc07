#include "engine/services.h"

#include "engine/settings.h"

namespace {
NullPanel nullPanel;

void NoSound(GameSound) {}
void NoStop() {}
bool CancelledDialog(Board&) { return false; }
}

PanelServices* gamePanel = &nullPanel;
void (*playSoundHook)(GameSound) = NoSound;
void (*stopSoundsHook)() = NoStop;
bool (*runCustomSizeDialog)(Board&) = CancelledDialog;

void PlayGameSound(GameSound sound)
{
    if (!optSound)
        return;
    bool on = false;
    switch (sound) {
    case GameSound::Win: on = optWinSound; break;
    case GameSound::Die: on = optDieSound; break;
    case GameSound::Open: on = optOpenSound; break;
    case GameSound::Mark: on = optMarkSound; break;
    }
    if (on)
        playSoundHook(sound);
}

void StopGameSounds()
{
    stopSoundsHook();
}
