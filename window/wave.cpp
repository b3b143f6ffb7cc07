/*
 * Turns a WAV file's bytes into signed 16-bit stereo samples at kSoundRate. ReadWaveFile reads the
 * whole file into memory and hands it to DecodeWave. DecodeWave walks the RIFF chunks to the first
 * "fmt " and "data" chunks and checks the format with ParseFormat. StereoFrames then converts each
 * frame through ReadSample, and Resample interpolates linearly when the rate differs. Every
 * multi-byte field is assembled byte by byte as little-endian, so the host's byte order does not
 * matter.
 */
#include "window/wave.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/paths.h"

namespace {

enum FormatTag { TagPcm = 1, TagFloat = 3, TagExtensible = 0xFFFE };

struct Format {
    int tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

uint16_t U16(const uint8_t* p)
{
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// size is the chunk's declared length. The basic fields take 16 bytes, with the byte rate at
// offset 8 left unread.
bool ParseFormat(const uint8_t* p, uint32_t size, Format* f)
{
    if (size < 16)
        return false;
    f->tag = U16(p);
    f->channels = U16(p + 2);
    f->rate = U32(p + 4);
    f->blockAlign = U16(p + 12);
    f->bits = U16(p + 14);
    if (f->tag == TagExtensible) {
        // The sub-format is a GUID whose first two bytes are the plain tag.
        static const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // The extensible form needs a 40-byte chunk, an extension size of at least 22, and a
        // matching sub-format tail. Its tag at offset 24 is then checked below like a plain one.
        if (size < 40 || U16(p + 16) < 22 || std::memcmp(p + 26, guidTail, sizeof guidTail) != 0)
            return false;
        f->tag = U16(p + 24);
    }
    if (f->tag == TagPcm) {
        if (f->bits != 8 && f->bits != 16 && f->bits != 24 && f->bits != 32)
            return false;
    } else if (f->tag == TagFloat) {
        if (f->bits != 32 && f->bits != 64)
            return false;
    } else {
        return false;
    }
    if (f->channels < 1 || f->channels > 16 || f->rate < 1000 || f->rate > 384000)
        return false;
    // StereoFrames steps by blockAlign, so it must equal whole bytes per frame: 16-bit stereo
    // gives 2 * 2 = 4.
    return f->blockAlign == f->channels * (f->bits / 8);
}

int16_t FromUnit(double x)
{
    // Values at or below -1 give -32767; NaN gives 0, since NaN < 0 is false.
    if (!(x > -1.0))  // also NaN
        return x < 0 ? -32767 : 0;
    if (x > 1.0)
        x = 1.0;
    return static_cast<int16_t>(std::lrint(x * 32767.0));
}

int16_t ReadSample(const uint8_t* p, const Format& f)
{
    if (f.tag == TagFloat) {
        if (f.bits == 32) {
            const uint32_t bits = U32(p);
            float x;
            std::memcpy(&x, &bits, sizeof x);
            return FromUnit(x);
        }
        const uint64_t bits = U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return FromUnit(x);
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -32768 and 255 gives 32512.
        return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
        return static_cast<int16_t>(U16(p));
    case 24:
        // Only the top two bytes are kept. The 24-bit bytes 56 34 12 give 0x1234.
        return static_cast<int16_t>(p[1] | p[2] << 8);
    default:
        return static_cast<int16_t>(p[2] | p[3] << 8);
    }
}

// Source frames as stereo pairs; mono is doubled, channels past two dropped.
std::vector<int16_t> StereoFrames(const uint8_t* data, size_t frames, const Format& f)
{
    std::vector<int16_t> out(frames * 2);
    const int bytes = f.bits / 8;
    for (size_t i = 0; i < frames; i++) {
        const uint8_t* frame = data + i * f.blockAlign;
        out[2 * i] = ReadSample(frame, f);
        out[2 * i + 1] = f.channels > 1 ? ReadSample(frame + bytes, f) : out[2 * i];
    }
    return out;
}

std::vector<int16_t> Resample(const std::vector<int16_t>& in, uint32_t rate)
{
    const uint64_t frames = in.size() / 2;
    // Rounded up: 3 frames at 22050 Hz give 6. frames is at most 384000 * 60, so the product fits
    // in 64 bits.
    const uint64_t outFrames = (frames * kSoundRate + rate - 1) / rate;
    std::vector<int16_t> out(outFrames * 2);
    for (uint64_t i = 0; i < outFrames; i++) {
        // Output frame i lies at source position i * rate / kSoundRate. At 22050 Hz, i = 3 gives j
        // = 1 and frac = 0.5, halfway between frames 1 and 2. k stops at the last frame so nothing
        // is read past it.
        const uint64_t num = i * rate;
        const uint64_t j = num / kSoundRate;
        const double frac = static_cast<double>(num % kSoundRate) / kSoundRate;
        const uint64_t k = j + 1 < frames ? j + 1 : j;
        for (int c = 0; c < 2; c++) {
            const double a = in[2 * j + c], b = in[2 * k + c];
            out[2 * i + c] = static_cast<int16_t>(std::lrint(a + (b - a) * frac));
        }
    }
    return out;
}

}  // namespace

bool DecodeWave(const uint8_t* data, size_t size, std::vector<int16_t>* out)
{
    out->clear();
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // Bytes after the RIFF chunk are not part of the sound. A RIFF chunk that
    // runs past the end marks a file cut short, or written through a pipe
    // with made-up sizes: its last data chunk is played as far as it goes.
    size_t end = size;
    // Computed in 64 bits so a declared size near 4 GiB plus 8 cannot wrap.
    const uint64_t riffEnd = static_cast<uint64_t>(U32(data + 4)) + 8;
    const bool cutShort = riffEnd > size;
    if (riffEnd < end)
        end = static_cast<size_t>(riffEnd);

    Format format;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    // Chunks are padded to even lengths. Only the first "fmt " and first "data" chunk count;
    // others are skipped.
    while (pos + 8 <= end && !(haveFormat && samples)) {
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const bool isData = std::memcmp(chunk, "data", 4) == 0 && !samples;
        // pos + 8 <= end keeps this subtraction from underflowing. If the format has not appeared
        // yet, the check after the loop refuses the file.
        if (chunkSize > end - pos - 8) {
            if (!cutShort || !isData)
                return false;  // truncated
            samples = chunk + 8;
            sampleBytes = end - pos - 8;
            break;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            if (!ParseFormat(chunk + 8, chunkSize, &format))
                return false;
            haveFormat = true;
        } else if (isData) {
            samples = chunk + 8;
            sampleBytes = chunkSize;
        }
        pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    if (!haveFormat || !samples)
        return false;
    // A trailing partial frame is dropped. The length limit uses the declared rate: 8000 Hz allows
    // 480000 frames.
    const size_t frames = sampleBytes / format.blockAlign;
    if (frames == 0 || frames > static_cast<uint64_t>(format.rate) * kMaxSoundSeconds)
        return false;
    std::vector<int16_t> stereo = StereoFrames(samples, frames, format);
    *out = format.rate == kSoundRate ? std::move(stereo) : Resample(stereo, format.rate);
    return true;
}

bool ReadWaveFile(const std::string& path, std::vector<int16_t>* out)
{
    out->clear();
    // Regular files only: a FIFO or a device is never waited on.
    const int fd = OpenFileForReading(path);
    if (fd < 0)
        return false;
    struct stat st;
    // The size is checked before anything is allocated.
    if (fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxWaveFileBytes) {
        close(fd);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // Reading retries after EINTR and stops at end of file or on error. Only the bytes actually
    // read are decoded.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    return DecodeWave(bytes.data(), got, out);
}
