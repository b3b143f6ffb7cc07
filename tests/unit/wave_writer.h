#pragma once

// Builds WAV files byte by byte for tests, independently of the reader.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void PutLe(Bytes& b, uint64_t v, int n)
{
    for (int i = 0; i < n; i++)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A "fmt " payload. blockAlign < 0 means channels * bits / 8; a non-zero
// subTag writes the extensible form with that sub-format.
inline Bytes FmtPayload(int tag, int channels, uint32_t rate, int bits, int blockAlign = -1, int subTag = 0)
{
    if (blockAlign < 0)
        blockAlign = channels * bits / 8;
    Bytes b;
    PutLe(b, subTag ? 0xFFFE : tag, 2);
    PutLe(b, channels, 2);
    PutLe(b, rate, 4);
    PutLe(b, rate * static_cast<uint32_t>(blockAlign), 4);
    PutLe(b, blockAlign, 2);
    PutLe(b, bits, 2);
    if (subTag) {
        PutLe(b, 22, 2);
        PutLe(b, bits, 2);
        PutLe(b, channels == 1 ? 4 : 3, 4);
        PutLe(b, subTag, 2);
        for (uint8_t x : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
            b.push_back(x);
    }
    return b;
}

inline Bytes Pcm16(const std::vector<int16_t>& samples)
{
    Bytes b;
    for (int16_t s : samples)
        PutLe(b, static_cast<uint16_t>(s), 2);
    return b;
}

class WaveBuilder {
public:
    // Appends a chunk, with its pad byte when the size is odd.
    WaveBuilder& Chunk(const char* id, const Bytes& payload, int64_t declaredSize = -1)
    {
        body.insert(body.end(), id, id + 4);
        PutLe(body, declaredSize < 0 ? payload.size() : static_cast<uint64_t>(declaredSize), 4);
        body.insert(body.end(), payload.begin(), payload.end());
        if (payload.size() & 1)
            body.push_back(0);
        return *this;
    }
    Bytes Build() const
    {
        Bytes b = {'R', 'I', 'F', 'F'};
        PutLe(b, body.size() + 4, 4);
        b.insert(b.end(), {'W', 'A', 'V', 'E'});
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }

private:
    Bytes body;
};

// A 16-bit PCM file of the given interleaved samples.
inline Bytes SimpleWave(const std::vector<int16_t>& samples, int channels = 1, uint32_t rate = 44100)
{
    return WaveBuilder().Chunk("fmt ", FmtPayload(1, channels, rate, 16)).Chunk("data", Pcm16(samples)).Build();
}

inline bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
