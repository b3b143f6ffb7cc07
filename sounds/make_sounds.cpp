// Synthesises the game's four sounds as 16-bit mono PCM WAV files:
//   make_sounds <output directory>
// writes win.wav, die.wav, open.wav and mark.wav there. The output depends on
// nothing but this file, so every build makes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Wave = std::vector<double>;

struct Note {
    double start;      // seconds
    double length;     // seconds
    double freq;       // Hz at the start
    double endFreq;    // Hz at the end (a glide when different)
    double amp;
    double decay;      // seconds for the level to fall to 1/e
    double vibrato;    // depth as a fraction of the frequency, at 6 Hz
};

// Adds one note: a soft tone of three partials with a short attack, an
// exponential decay and a short fade at its end, so that nothing clicks.
void AddNote(Wave& wave, const Note& n)
{
    const int first = static_cast<int>(n.start * kRate);
    const int count = static_cast<int>(n.length * kRate);
    if (wave.size() < static_cast<size_t>(first + count))
        wave.resize(first + count, 0.0);
    const double attack = 0.004, fade = 0.012;
    double phase = 0.0;
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / kRate;
        double f = n.freq + (n.endFreq - n.freq) * t / n.length;
        f *= 1.0 + n.vibrato * std::sin(2 * kPi * 6.0 * t);
        phase += 2 * kPi * f / kRate;
        double env = std::exp(-t / n.decay);
        if (t < attack)
            env *= t / attack;
        const double left = n.length - t;
        if (left < fade)
            env *= left / fade;
        const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        wave[first + i] += n.amp * env * tone;
    }
}

Wave Build(const std::vector<Note>& notes, double peak)
{
    Wave wave;
    for (const Note& n : notes)
        AddNote(wave, n);
    double top = 0.0;
    for (double x : wave)
        top = std::fmax(top, std::fabs(x));
    if (top > 0.0)
        for (double& x : wave)
            x *= peak / top;
    return wave;
}

void Put(std::FILE* f, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), f);
}

bool WriteWave(const std::string& path, const Wave& wave)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(wave.size() * 2);
    std::fputs("RIFF", f);
    Put(f, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", f);
    Put(f, 16, 4);
    Put(f, 1, 2);             // PCM
    Put(f, 1, 2);             // mono
    Put(f, kRate, 4);
    Put(f, kRate * 2, 4);     // bytes a second
    Put(f, 2, 2);             // bytes a frame
    Put(f, 16, 2);            // bits
    std::fputs("data", f);
    Put(f, dataBytes, 4);
    for (double x : wave) {
        const long s = std::lrint(std::fmax(-1.0, std::fmin(1.0, x)) * 32767.0);
        Put(f, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s))), 2);
    }
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    // A rising C major arpeggio whose top note rings on.
    const Wave win = Build({{0.00, 0.50, 523.25, 523.25, 1.0, 0.25, 0.0},
                            {0.12, 0.50, 659.25, 659.25, 1.0, 0.25, 0.0},
                            {0.24, 0.50, 783.99, 783.99, 1.0, 0.25, 0.0},
                            {0.36, 0.94, 1046.50, 1046.50, 1.1, 0.45, 0.003}},
                           0.6);
    // Three falling steps and a long low note that wobbles away.
    const Wave die = Build({{0.00, 0.20, 392.00, 392.00, 1.0, 0.30, 0.0},
                            {0.18, 0.20, 369.99, 369.99, 1.0, 0.30, 0.0},
                            {0.36, 0.20, 349.23, 349.23, 1.0, 0.30, 0.0},
                            {0.54, 0.50, 329.63, 300.00, 1.0, 0.40, 0.02}},
                           0.55);
    // A short soft tick.
    const Wave open = Build({{0.0, 0.045, 1760.0, 1500.0, 1.0, 0.010, 0.0}}, 0.35);
    // Two quick rising blips.
    const Wave mark = Build({{0.000, 0.040, 1318.5, 1318.5, 1.0, 0.015, 0.0},
                             {0.045, 0.045, 1760.0, 1760.0, 1.0, 0.015, 0.0}},
                            0.35);

    const struct {
        const char* name;
        const Wave& wave;
    } files[] = {{"win.wav", win}, {"die.wav", die}, {"open.wav", open}, {"mark.wav", mark}};
    for (const auto& file : files) {
        if (!WriteWave(dir + "/" + file.name, file.wave)) {
            std::fprintf(stderr, "make_sounds: cannot write %s/%s\n", dir.c_str(), file.name);
            return 1;
        }
    }
    return 0;
}
