#include "window/sound.h"

#include <algorithm>
#include <sys/stat.h>

#include <SDL.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include "engine/paths.h"
#include "engine/services.h"
#include "engine/settings.h"
#include "window/wave.h"

#ifndef ZANDREL_DATA_DIR
#define ZANDREL_DATA_DIR "/usr/local/share/zandrel"
#endif

Sound* winSound = nullptr;
Sound* dieSound = nullptr;
Sound* openSound = nullptr;
Sound* markSound = nullptr;

namespace {

// The one audio device, opened at the first Play. A failed open is not
// tried again until the device is closed.
SDL_AudioDeviceID device = 0;
bool deviceTried = false;

// The sound the device plays and the next sample it takes; changed only
// under the device lock. A restart only moves the position back.
const Sound* playing = nullptr;
size_t position = 0;
// When the last sound ended or was stopped, in SDL ticks; under the lock too.
Uint64 silentSince = 0;

// The open device's thread wakes for every buffer, sound or not, so the
// device is closed once it has been silent for kSoundQuietMilliseconds.
// One shot, set again by each sound; made at the first sound.
wxTimer* quietTimer = nullptr;

// Runs on SDL's audio thread: the next samples of the playing sound, then
// silence.
void SDLCALL Fill(void*, Uint8* stream, int len)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = static_cast<size_t>(len) / sizeof(int16_t);
    size_t n = 0;
    if (playing) {
        const std::vector<int16_t>& samples = playing->Samples();
        n = std::min(wanted, samples.size() - position);
        std::copy_n(samples.data() + position, n, out);
        position += n;
        if (position == samples.size()) {
            playing = nullptr;
            silentSince = SDL_GetTicks64();
        }
    }
    std::fill(out + n, out + wanted, int16_t{0});
}

// Milliseconds of a sound from the given sample on, rounded up.
long Duration(size_t samples)
{
    const size_t frames = samples / kSoundChannels;
    return static_cast<long>((frames * 1000 + kSoundRate - 1) / kSoundRate);
}

void OnQuiet(wxTimerEvent&);

// Closes the device this long from now unless another sound comes first.
void CloseAfter(long milliseconds)
{
    if (!quietTimer) {
        // Without an event loop the device simply stays open.
        if (!wxTheApp)
            return;
        quietTimer = new wxTimer;
        quietTimer->Bind(wxEVT_TIMER, OnQuiet);
    }
    quietTimer->StartOnce(static_cast<int>(milliseconds));
}

// Closes the device when it has been silent long enough, else waits for the
// rest of the sound (the device may run behind the clock) or of the spell.
void OnQuiet(wxTimerEvent&)
{
    if (!device)
        return;
    SDL_LockAudioDevice(device);
    const long left = playing ? Duration(playing->Samples().size() - position) : 0;
    const Uint64 silent = playing ? 0 : SDL_GetTicks64() - silentSince;
    SDL_UnlockAudioDevice(device);
    // Only this thread starts sounds, so none can start before the close.
    if (!playing && silent >= kSoundQuietMilliseconds)
        CloseSoundDevice();
    else
        CloseAfter(left + kSoundQuietMilliseconds - static_cast<long>(silent));
}

// Sets what the device plays, from its first sample, and when it closes.
void SetPlaying(const Sound* sound)
{
    SDL_LockAudioDevice(device);
    playing = sound;
    position = 0;
    silentSince = SDL_GetTicks64();
    SDL_UnlockAudioDevice(device);
    CloseAfter((sound ? Duration(sound->Samples().size()) : 0) + kSoundQuietMilliseconds);
}

bool OpenDevice()
{
    if (device)
        return true;
    if (deviceTried)
        return false;
    deviceTried = true;
    // Leave Ctrl+C and termination to the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = kSoundChannels;
    want.samples = 1024;
    want.callback = Fill;
    // No changes allowed: SDL converts to whatever the hardware wants, and
    // Fill always writes our one format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string SoundPath(const char* name)
{
    const std::string user = UserDataDir() + "/" + name;
    if (FileExists(user))
        return user;
    const std::vector<std::string>& dirs = SoundProgramDirs();
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + name;
        if (FileExists(path))
            return path;
    }
    // The last place is taken as it is; loading then fails if it is not there.
    return dirs.empty() ? user : dirs.back() + "/" + name;
}

void PlayLoaded(GameSound which)
{
    const Sound* sound = nullptr;
    switch (which) {
    case GameSound::Win: sound = winSound; break;
    case GameSound::Die: sound = dieSound; break;
    case GameSound::Open: sound = openSound; break;
    case GameSound::Mark: sound = markSound; break;
    }
    if (sound)
        sound->Play();
}

}  // namespace

Sound::Sound(const std::string& path)
{
    ReadWaveFile(path, &samples);
}

Sound::~Sound()
{
    if (!device)
        return;
    SDL_LockAudioDevice(device);
    if (playing == this)
        playing = nullptr;
    SDL_UnlockAudioDevice(device);
}

bool Sound::Play() const
{
    if (!IsOk() || !OpenDevice())
        return false;
    SetPlaying(this);
    return true;
}

void Sound::Stop()
{
    if (device)
        SetPlaying(nullptr);
}

const Sound* PlayingSound(size_t* played)
{
    if (!device) {
        *played = 0;
        return nullptr;
    }
    SDL_LockAudioDevice(device);
    const Sound* sound = playing;
    *played = position;
    SDL_UnlockAudioDevice(device);
    return sound;
}

void StopAllSounds()
{
    Sound::Stop();
}

void CloseSoundDevice()
{
    if (quietTimer)
        quietTimer->Stop();
    if (device) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = 0;
    deviceTried = false;
    playing = nullptr;
    position = 0;
    silentSince = 0;
}

std::vector<std::string>& SoundProgramDirs()
{
    static std::vector<std::string> dirs = [] {
        const std::string exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().utf8_string();
        // The data directory beside an installed bin/ also serves a tree
        // installed or moved under another prefix.
        return std::vector<std::string>{exeDir, exeDir + "/../share/zandrel", ZANDREL_DATA_DIR};
    }();
    return dirs;
}

void LoadSound(Sound** slot, bool* on, const char* name)
{
    playSoundHook = PlayLoaded;
    stopSoundsHook = StopAllSounds;
    delete *slot;
    *slot = nullptr;
    if (!optSound || !*on)
        return;
    Sound* sound = new Sound(SoundPath(name));
    if (!sound->IsOk()) {
        delete sound;
        *on = false;
        return;
    }
    *slot = sound;
}

void LoadSounds()
{
    LoadSound(&winSound, &optWinSound, "win.wav");
    LoadSound(&dieSound, &optDieSound, "die.wav");
    LoadSound(&openSound, &optOpenSound, "open.wav");
    LoadSound(&markSound, &optMarkSound, "mark.wav");
}

void DeleteSounds()
{
    for (Sound** slot : {&winSound, &dieSound, &openSound, &markSound}) {
        delete *slot;
        *slot = nullptr;
    }
    CloseSoundDevice();
    delete quietTimer;
    quietTimer = nullptr;
}
