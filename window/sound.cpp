#include "window/sound.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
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

using Clock = std::chrono::steady_clock;

// The one audio device, opened at the first Play. Closing it takes SDL a
// while (its thread lets the last buffers drain), so a device that has been
// quiet long enough is closed by a thread of our own while the game goes on;
// a sound that comes meanwhile opens it again there once the old one is
// gone. Only one thread at a time calls SDL's audio functions: the main
// thread while the device is open or closed, the closer while it closes.
enum class DeviceState { Closed, Open, Closing };

struct Audio {
    // Guards the fields below but `closer`, which only the main thread
    // touches; Fill takes it too.
    std::mutex lock;
    // Signalled when a close is asked for, when one is done, and at the end.
    std::condition_variable changed;
    DeviceState state = DeviceState::Closed;
    // The open device, or the one closing.
    SDL_AudioDeviceID device = 0;
    // A failed open is not tried again until CloseSoundDevice.
    bool openFailed = false;
    // Each opening has its own number, passed to Fill; only the device of
    // number `live` plays, so one that is closing takes no more samples.
    uintptr_t openings = 0;
    uintptr_t live = 0;

    // The sound to play and the next sample of it; a restart only moves the
    // position back.
    const Sound* playing = nullptr;
    size_t position = 0;
    // When the last sound ended or was stopped.
    Clock::time_point silentSince;

    std::thread closer;
    bool closerEnds = false;

    // A closer left at exit finishes its close and is waited for.
    ~Audio() { EndCloser(); }
    void EndCloser();
};

Audio audio;

// The open device's thread wakes for every buffer, sound or not, so the
// device is closed once it has been silent for kSoundQuietMilliseconds.
// One shot, set again by each sound; made at the first sound.
wxTimer* quietTimer = nullptr;

// Runs on SDL's audio thread: the next samples of the playing sound, then
// silence.
void SDLCALL Fill(void* opening, Uint8* stream, int len)
{
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = static_cast<size_t>(len) / sizeof(int16_t);
    size_t n = 0;
    std::lock_guard<std::mutex> hold(audio.lock);
    if (audio.playing && reinterpret_cast<uintptr_t>(opening) == audio.live) {
        const std::vector<int16_t>& samples = audio.playing->Samples();
        n = std::min(wanted, samples.size() - audio.position);
        std::copy_n(samples.data() + audio.position, n, out);
        audio.position += n;
        if (audio.position == samples.size()) {
            audio.playing = nullptr;
            audio.silentSince = Clock::now();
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

// Opens the device and starts it; false when there is none. The caller is
// the one thread calling SDL's audio functions just now.
bool OpenDevice()
{
    // Leave Ctrl+C and termination to the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    uintptr_t opening;
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        opening = ++audio.openings;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = kSoundChannels;
    want.samples = 1024;
    want.callback = Fill;
    want.userdata = reinterpret_cast<void*>(opening);
    // No changes allowed: SDL converts to whatever the hardware wants, and
    // Fill always writes our one format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        audio.device = device;
        audio.live = opening;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CloseDevice(SDL_AudioDeviceID device)
{
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The closer's thread: closes the device handed to it, then opens a new one
// when a sound has come meanwhile. Sleeps between closes.
void RunCloser()
{
    std::unique_lock<std::mutex> hold(audio.lock);
    for (;;) {
        audio.changed.wait(hold, [] { return audio.state == DeviceState::Closing || audio.closerEnds; });
        if (audio.state != DeviceState::Closing)
            return;
        const SDL_AudioDeviceID device = audio.device;
        hold.unlock();
        CloseDevice(device);
        hold.lock();
        audio.device = 0;
        if (audio.playing) {
            hold.unlock();
            const bool opened = OpenDevice();
            hold.lock();
            if (!opened) {
                audio.openFailed = true;
                audio.playing = nullptr;
            }
            audio.state = opened ? DeviceState::Open : DeviceState::Closed;
        } else {
            audio.state = DeviceState::Closed;
        }
        audio.changed.notify_all();
    }
}

void Audio::EndCloser()
{
    if (!closer.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(lock);
        closerEnds = true;
    }
    changed.notify_all();
    // A close in hand is finished first.
    closer.join();
    closerEnds = false;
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
    long wait;
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        if (audio.state == DeviceState::Closed)
            return;
        if (audio.state == DeviceState::Closing) {
            wait = kSoundQuietMilliseconds;
        } else if (audio.playing) {
            wait = Duration(audio.playing->Samples().size() - audio.position) + kSoundQuietMilliseconds;
        } else {
            const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - audio.silentSince);
            wait = kSoundQuietMilliseconds - static_cast<long>(silent.count());
        }
    }
    if (wait <= 0)
        ReleaseSoundDevice();
    else
        CloseAfter(wait);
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
    std::lock_guard<std::mutex> hold(audio.lock);
    if (audio.playing == this)
        audio.playing = nullptr;
}

bool Sound::Play() const
{
    if (!IsOk())
        return false;
    {
        std::unique_lock<std::mutex> hold(audio.lock);
        if (audio.state == DeviceState::Closed) {
            if (audio.openFailed)
                return false;
            // Nothing else opens or closes the device while it is closed.
            hold.unlock();
            const bool opened = OpenDevice();
            hold.lock();
            audio.openFailed = !opened;
            if (!opened)
                return false;
            audio.state = DeviceState::Open;
        }
        // While the device closes, the closer opens it again for the sound.
        audio.playing = this;
        audio.position = 0;
        audio.silentSince = Clock::now();
    }
    CloseAfter(Duration(samples.size()) + kSoundQuietMilliseconds);
    return true;
}

void Sound::Stop()
{
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        if (!audio.playing)
            return;
        audio.playing = nullptr;
        audio.position = 0;
        audio.silentSince = Clock::now();
    }
    CloseAfter(kSoundQuietMilliseconds);
}

const Sound* PlayingSound(size_t* played)
{
    std::lock_guard<std::mutex> hold(audio.lock);
    *played = audio.position;
    return audio.playing;
}

void StopAllSounds()
{
    Sound::Stop();
}

void ReleaseSoundDevice()
{
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        if (audio.state != DeviceState::Open || audio.playing)
            return;
    }
    // Only this thread starts sounds or closes, so the device stays open
    // and silent until it is handed over.
    if (!audio.closer.joinable()) {
        try {
            audio.closer = std::thread(RunCloser);
        } catch (const std::system_error&) {
            // No thread to be had: closed here, as the game waits.
            CloseSoundDevice();
            return;
        }
    }
    {
        std::lock_guard<std::mutex> hold(audio.lock);
        audio.state = DeviceState::Closing;
        audio.live = 0;
    }
    audio.changed.notify_all();
}

void CloseSoundDevice()
{
    if (quietTimer)
        quietTimer->Stop();
    SDL_AudioDeviceID device = 0;
    {
        std::unique_lock<std::mutex> hold(audio.lock);
        // Nothing to open again for; a close in hand is waited for.
        audio.playing = nullptr;
        audio.changed.wait(hold, [] { return audio.state != DeviceState::Closing; });
        if (audio.state == DeviceState::Open)
            device = audio.device;
        audio.state = DeviceState::Closed;
        audio.device = 0;
        audio.live = 0;
        audio.openFailed = false;
        audio.position = 0;
    }
    if (device)
        CloseDevice(device);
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
    audio.EndCloser();
    delete quietTimer;
    quietTimer = nullptr;
}
