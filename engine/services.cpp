/*
 * Supplies the defaults the engine runs with until the window installs its own: a panel that does
 * nothing, silent sound hooks, a custom-size dialog that acts as cancelled and messages printed to
 * standard error. ShowMessage and StopGameSounds just call the installed hook, while PlayGameSound
 * calls it only when optSound and that sound's own switch are both on.
 */
#include "engine/services.h"

#include <cstdio>

#include "engine/settings.h"

namespace {
NullPanel nullPanel;

void NoSound(GameSound) {}
void NoStop() {}
bool CancelledDialog(Board&) { return false; }
void MessageToStderr(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}
}

PanelServices* gamePanel = &nullPanel;
void (*playSoundHook)(GameSound) = NoSound;
void (*stopSoundsHook)() = NoStop;
bool (*runCustomSizeDialog)(Board&) = CancelledDialog;
void (*showMessageHook)(const std::string&, const std::string&) = MessageToStderr;

void ShowMessage(const std::string& caption, const std::string& text)
{
    showMessageHook(caption, text);
}

void PlayGameSound(GameSound sound)
{
    if (!optSound)
        return;
    // A sound not named in the switch keeps on false and stays silent.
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
