#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How long the audio device stays open after the last sound ends: sounds
// that follow each other, as in play, find it open.
constexpr int kSoundQuietMilliseconds = 2000;

// One game sound, loaded whole from a WAV file and played through SDL's
// audio in the background. The device reads the samples in place, so
// starting a sound costs the same whatever its length. Without an audio
// device nothing is heard and nothing is reported. The device opens at the
// first sound and closes when none has played for kSoundQuietMilliseconds
// (while the program's event loop runs), in the background; the next sound
// opens it again.
class Sound {
public:
    // Loads the file; IsOk tells whether it could be used.
    explicit Sound(const std::string& path);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    // Silences the sound first when it is playing.
    ~Sound();

    bool IsOk() const { return !samples.empty(); }
    // Starts the sound from its beginning and returns at once; a sound still
    // playing, this one too, is cut off. False when nothing can be heard
    // (unusable sound or no audio device).
    bool Play() const;
    // Silences whatever plays.
    static void Stop();

    // The samples as played: 16-bit, stereo interleaved, 44100 frames a second.
    const std::vector<int16_t>& Samples() const { return samples; }

private:
    std::vector<int16_t> samples;
};

// The four game sounds; null when not loaded.
extern Sound* winSound;
extern Sound* dieSound;
extern Sound* openSound;
extern Sound* markSound;

// (Re)loads one sound: frees the old one; loads only when optSound and the
// sound's switch are on; a file that cannot be used turns the switch off.
// The file is taken from the user data directory when it is there, else
// from the first of SoundProgramDirs() that has it, else from the last of them.
void LoadSound(Sound** slot, bool* on, const char* name);
// Loads win, die, open and mark, in that order, and makes the engine's
// PlayGameSound and StopGameSounds use them.
void LoadSounds();
// Frees the four sounds and closes the audio device (program exit).
void DeleteSounds();

// The sound the device is playing, null when silent, and in *played how many
// of its samples the device has taken so far.
const Sound* PlayingSound(size_t* played);

// Silences every playing sound (what StopGameSounds does once sounds are loaded).
void StopAllSounds();
// Closes the audio device, after a close in the background has finished;
// the next Play opens it again, reading the SDL_AUDIODRIVER environment
// afresh.
void CloseSoundDevice();
// Closes the audio device in the background when it is open and silent,
// and returns at once. A sound played meanwhile is heard whole from a device
// opened again once the old one is closed.
void ReleaseSoundDevice();

// The program's own sound directories, searched after the user data
// directory: the executable's directory, the data directory relative to it
// (bin/../share/zandrel), then the configured installed data directory.
// Tests may replace them.
std::vector<std::string>& SoundProgramDirs();
