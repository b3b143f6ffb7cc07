#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading of WAV sound files into the one sample format the game plays:
// signed 16-bit, two interleaved channels, 44100 frames a second. Pure code
// without audio or window parts, so it is tested without a display.

constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
// Longer sounds are refused: they cannot be game sounds, and a tiny declared
// rate would otherwise blow a short file up into gigabytes of samples.
constexpr int kMaxSoundSeconds = 60;
// Larger files are refused before they are read.
constexpr size_t kMaxWaveFileBytes = 64u << 20;

// Decodes a whole WAV file held in memory. Accepts integer PCM of 8, 16, 24
// and 32 bits, 32- and 64-bit floats, the extensible header with either of
// those, any chunks beside "fmt " and "data", 1 to 16 channels (the first two
// are kept, mono is doubled) and rates of 1000 to 384000 (resampled linearly).
// A file whose RIFF size runs past its end (cut short, or written through a
// pipe) plays the whole frames present of a data chunk that runs past it.
// False for anything else malformed or truncated, and for empty, compressed
// or too long sounds; *out is then cleared.
bool DecodeWave(const uint8_t* data, size_t size, std::vector<int16_t>* out);

// Reads and decodes a file. False when it is not a readable regular file, is
// larger than kMaxWaveFileBytes, or does not decode. Never blocks on special
// files such as FIFOs.
bool ReadWaveFile(const std::string& path, std::vector<int16_t>* out);
