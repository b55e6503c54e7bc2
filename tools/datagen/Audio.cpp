/*
 * Synthesizes the sound effects from formulas and writes them as WAV or Ogg Vorbis files.
 * WriteEffects walks the EffectFiles table, has MakeEffect mix oscillator and filtered-noise
 * layers into one mono float buffer, and picks the writer from the file's extension. Layers are
 * added first and the level is set once at the end by Finish, so amplitudes in the recipes matter
 * only relative to each other. Loops need whole cycles and matching filter state at their ends,
 * which the Sound helpers provide when its loop flag is set. Noise depends on a seed counted up
 * along the table, so the table's order is part of the result.
 */
#include "tools/datagen/Audio.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/core/windows.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/OggEncoder.h"

namespace datagen {

namespace {

// Writes the low byte first, as WAV needs, whatever the host's byte order; bits above the lowest
// 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Copies exactly four characters without the terminating zero, so the tag must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Clamps before scaling, since a value outside -1..1 would not fit in 16 bits. The scale is
// symmetric: 1 gives 32767, -1 gives -32767, and 0.5 gives 16384.
int16_t ToPcm(float v) {
    const float c = std::max(-1.0f, std::min(1.0f, v));
    return int16_t(std::lround(c * 32767.0f));
}

// False if the file can't be opened or fully written; a partly written file is left in place.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = PlatformFopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a full disk can first show up here.
    if (fclose(f) != 0) ok = false;
    return ok;
}

}  // namespace

// Amplitude ratio, not power: -20 dB gives 0.1 and 0 dB gives 1.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// RMS of the loudest stretch of the given number of frames, over all channels together, found with
// a running sum of squares. Mono 0, 1, 1, 0 with a window of 2 gives sums 0, 1, 2, 1, so the
// result is sqrt(2 / 2) = 1. Channels must be at least 1; empty input gives 0.
double LoudestRms(const std::vector<float>& samples, int channels, size_t window) {
    const size_t frames = samples.size() / size_t(channels);
    // A sound shorter than the window is measured whole; the lower bound of 1 keeps the divisor
    // above zero for empty input.
    window = std::max<size_t>(1, std::min(window, frames));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) sum += double(samples[i * channels + c]) * samples[i * channels + c];
        // Drops the frame that has just left the window, so the cost doesn't grow with the
        // window's length.
        if (i >= window)
            for (int c = 0; c < channels; ++c)
                sum -= double(samples[(i - window) * channels + c]) * samples[(i - window) * channels + c];
        // Counts only full windows; the first one is complete at frame window - 1.
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return frames ? std::sqrt(std::max(0.0, loudest) / double(window * size_t(channels))) : 0.0;
}

bool WriteWav(const std::string& path, const std::vector<float>& mono) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(mono.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. For 100 samples this is 236, in a file of 244 bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kEffectRate);
    // Bytes per second: one channel of two bytes. This and the two fields after it must change
    // together with the sample format.
    Put32(out, kEffectRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : mono) Put16(out, uint16_t(ToPcm(v)));
    return WriteFile(path, out);
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate, float quality) {
    // A fixed serial: the same bytes on every run.
    const std::vector<uint8_t> bytes = EncodeOggVorbis(samples, channels, rate, quality, 0x51A7);
    // An empty encoding counts as a failure and is caught before the file is opened, so an
    // existing file isn't truncated.
    return !bytes.empty() && WriteFile(path, bytes);
}

// ------------------------------------------------------------------ effects

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A mono buffer with the building blocks of the effects.
struct Sound {
    // The length is rounded to whole samples and the buffer starts silent, ready for layers to be
    // added.
    explicit Sound(double seconds, bool periodic, uint64_t seed)
        : s(size_t(std::lround(seconds * kEffectRate)), 0.0f), loop(periodic), random(seed) {}
    std::vector<float> s;
    // Makes Whole round frequencies, Noise warm up its filter, and Finish lower the level and skip
    // the fades.
    bool loop;
    // Advanced by each Noise call, so the order of those calls in a recipe changes the samples.
    Random random;

    size_t N() const { return s.size(); }
    double T(size_t i) const { return double(i) / kEffectRate; }
    // Taken from the sample count, not the seconds asked for, so that Whole counts cycles up to
    // the real loop point.
    double Len() const { return double(N()) / kEffectRate; }
    // A frequency rounded to whole cycles over the loop (unchanged for one-shots).
    double Whole(double f) const { return loop ? std::max(1.0, std::round(f * Len())) / Len() : f; }

    // An oscillator whose frequency runs from f0 to f1 (exponential glide
    // over the sound) with amplitude envelope env(t in 0..1).
    void Tone(double f0, double f1, int wave, double amp, const std::function<double(double)>& env,
              double vibratoHz = 0, double vibratoDepth = 0) {
        // The phase is summed sample by sample because the frequency changes; frequency times time
        // would bend the pitch wrongly during a glide.
        double phase = 0;
        for (size_t i = 0; i < N(); ++i) {
            const double u = double(i) / N();
            // Equal steps in pitch: 900 to 120 Hz passes about 329 Hz halfway. Both frequencies
            // must be above zero.
            double f = f0 * std::pow(f1 / f0, u);
            // Vibrato runs in seconds while the glide and envelope run in fractions of the sound,
            // so a longer file stretches those but not the vibrato.
            if (vibratoDepth > 0) f *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * T(i));
            phase += f / kEffectRate;
            // Keeps the phase in 0..1, the range the square, saw and triangle formulas rely on.
            phase -= std::floor(phase);
            double v;
            switch (wave) {
                case 0: v = std::sin(kTwoPi * phase); break;                    // sine
                case 1: v = phase < 0.5 ? 1.0 : -1.0; break;                    // square
                case 2: v = 2.0 * phase - 1.0; break;                           // saw
                // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
                default: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;        // triangle
            }
            s[i] += float(amp * env(u) * v);
        }
    }
    // Noise through a one-pole low-pass whose cutoff runs c0..c1 (Hz), an
    // optional high-pass, with envelope env.
    void Noise(double c0, double c1, double amp, const std::function<double(double)>& env, bool highPass = false) {
        std::vector<float> raw(N());
        // Drawn once before filtering, so that both passes over a loop see the same noise.
        for (auto& v : raw) v = float(random.Range(-1, 1));
        double lp = 0, prev = 0;
        // Loops run the filter twice, so that its state at the start is its
        // state at the end: the noise has no seam.
        for (int pass = loop ? 0 : 1; pass < 2; ++pass)
            for (size_t i = 0; i < N(); ++i) {
                const double u = double(i) / N();
                const double c = c0 * std::pow(c1 / c0, u);
                // Turns the cutoff into the share of the gap closed per sample, between 0 and 1.
                // The seam of a loop also needs c0 equal to c1, as the looping recipes have it;
                // otherwise the cutoff would jump at the join.
                const double k = 1.0 - std::exp(-kTwoPi * c / kEffectRate);
                lp += k * (raw[i] - lp);
                double v = lp;
                if (highPass) {
                    // What the low-pass removed is the high part.
                    v = raw[i] - lp;
                }
                (void)prev;
                // The first pass of a loop only settles the filter and must not be heard.
                if (pass == 1) s[i] += float(amp * env(u) * v);
            }
    }
    // Sets the level and smooths the ends of one-shots. The level is the
    // lower of two: the peak at kEffectPeak, and the loudest 50 ms at
    // kEffectLoudness (RMS), so that steady tones and buzzes, whose RMS is
    // close to their peak, are not louder than the rest; loops kLoopOffset
    // lower.
    void Finish() {
        float top = 0;
        for (float v : s) top = std::max(top, std::fabs(v));
        const double loudest = LoudestRms(s, 1, std::min<size_t>(N(), kEffectRate / 20));
        // A silent or empty buffer is left as it is, avoiding a division by zero.
        if (top > 0 && loudest > 0) {
            const double offset = loop ? kLoopOffset : 0.0;
            const double gain = std::min(DbToGain(kEffectPeak + offset) / top,
                                         DbToGain(kEffectLoudness + offset) / loudest);
            for (auto& v : s) v = float(v * gain);
        }
        // Loops get no fade, which would put a dip in the sound at each repeat. For one-shots it
        // follows the gain and can only lower samples, so the level limits still hold.
        if (!loop) {
            // A quarter of the length at most, so the two ramps never overlap; under four samples
            // both are zero and nothing is divided.
            const size_t fadeIn = std::min<size_t>(N() / 4, 44), fadeOut = std::min<size_t>(N() / 4, 220);
            for (size_t i = 0; i < fadeIn; ++i) s[i] *= float(double(i) / fadeIn);
            for (size_t i = 0; i < fadeOut; ++i) s[N() - 1 - i] *= float(double(i) / fadeOut);
        }
    }
};

// Here u is the fraction of the sound, so k sets how much is left at the end: k = 5 leaves about
// 0.7%.
double Decay(double u, double k) { return std::exp(-k * u); }
std::function<double(double)> Dec(double k) {
    // The short rise, complete at u = 0.005 (3 ms of a 0.6 s sound), avoids a click at the start.
    // k is captured by value, as the function outlives this call.
    return [k](double u) { return std::exp(-k * u) * std::min(1.0, u * 200); };
}
std::function<double(double)> Flat() { return [](double) { return 1.0; }; }

// Picks the recipe by the file name without its extension. Envelopes and glides run over the
// fraction of the sound, so changing the seconds stretches the whole effect.
std::vector<float> MakeEffect(const std::string& name, double seconds, bool loop, uint64_t seed) {
    Sound x(seconds, loop, seed);
    if (name == "insectexplo") {
        x.Noise(4000, 500, 1.0, Dec(7));
        x.Tone(900, 120, 1, 0.35, Dec(9));
    } else if (name == "simplealienhit") {
        x.Tone(1800, 700, 1, 0.6, Dec(6));
        x.Noise(6000, 3000, 0.4, Dec(12));
    } else if (name == "explowolf" || name == "killship") {
        // The two names share a recipe but differ in length (0.6 s and 0.5 s) and in seed.
        x.Noise(2500, 120, 1.0, Dec(5));
        x.Tone(90, 35, 0, 0.8, Dec(4));
    } else if (name == "snakedead") {
        x.Tone(700, 90, 2, 0.6, Dec(3), 18, 0.2);
        x.Noise(1500, 200, 0.5, Dec(5));
    } else if (name == "wavestart") {
        // In 0.5 s the first note stops at 0.2 s and the other two enter at 0.15 s, overlapping by
        // 50 ms.
        x.Tone(440, 440, 0, 0.5, [](double u) { return u < 0.4 ? Decay(u, 4) : 0.0; });
        x.Tone(660, 660, 0, 0.5, [](double u) { return u < 0.3 ? 0.0 : Decay(u - 0.3, 4); });
        x.Tone(880, 880, 3, 0.25, [](double u) { return u < 0.3 ? 0.0 : Decay(u - 0.3, 5); });
    } else if (name == "shot") {
        x.Tone(1500, 500, 1, 0.6, Dec(4));
    } else if (name == "electric") {
        x.Tone(x.Whole(100), x.Whole(100), 2, 0.5, Flat());
        // The envelope makes 7 whole swings per loop, so the level meets itself at the join; a
        // fractional count would click.
        x.Tone(x.Whole(151), x.Whole(151), 1, 0.2,
               [](double u) { return 0.5 + 0.5 * std::sin(kTwoPi * 7 * u); });
        x.Noise(5000, 5000, 0.35, [](double u) { return 0.5 + 0.5 * std::sin(kTwoPi * 13 * u); }, true);
    } else if (name == "fireball") {
        x.Noise(300, 3000, 1.0, [](double u) { return std::sin(M_PI * u); });
        x.Tone(200, 600, 3, 0.3, Dec(3));
    } else if (name == "tir2") {
        x.Tone(2400, 400, 2, 0.5, Dec(3));
        x.Tone(1200, 200, 1, 0.3, Dec(4));
    } else if (name == "fireballhit") {
        x.Noise(1500, 200, 1.0, Dec(8));
        x.Tone(160, 60, 0, 0.8, Dec(6));
    } else if (name == "octopus") {
        x.Tone(x.Whole(180), x.Whole(180), 1, 0.5,
               [](double u) { return 0.6 + 0.4 * std::sin(kTwoPi * 6 * u); });
        x.Tone(x.Whole(271), x.Whole(271), 3, 0.4, Flat());
    } else if (name == "pump") {
        // Two pulses per loop, each starting and ending at zero; the fourth power below makes the
        // noise pulses narrower.
        x.Tone(x.Whole(70), x.Whole(70), 2, 0.8,
               [](double u) { return std::pow(std::sin(M_PI * std::fmod(u * 2, 1.0)), 2); });
        x.Noise(600, 600, 0.3, [](double u) { return std::pow(std::sin(M_PI * std::fmod(u * 2, 1.0)), 4); });
    } else if (name == "weirdxplo") {
        x.Noise(3000, 150, 1.0, Dec(4));
        x.Tone(600, 50, 1, 0.5, [](double u) { return Decay(u, 4) * (0.5 + 0.5 * std::sin(kTwoPi * 25 * u)); });
    } else if (name == "beaming") {
        double phase = 0;
        for (size_t i = 0; i < x.N(); ++i) {
            const double u = double(i) / x.N();
            // Four swings between 380 and 620 Hz in the 1 s loop; they average out, leaving the
            // cycle count of the centre frequency.
            const double f = x.Whole(500) + 120 * std::sin(kTwoPi * 4 * u);
            phase += f / kEffectRate;
            x.s[i] += float(0.6 * std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * phase * 2));
        }
        // Whole cycles of a frequency modulated by whole cycles: the phase
        // returns to its start at the loop's end.
    } else if (name == "mante") {
        x.Noise(3000, 400, 0.9, Dec(7));
        x.Tone(300, 120, 2, 0.6, Dec(6));
    } else if (name == "worm") {
        x.Tone(400, 80, 2, 0.7, Dec(2), 9, 0.25);
    } else if (name == "tchoo") {
        // Four bursts per loop, one each 0.125 s; the restart at the join is simply the next
        // burst.
        x.Noise(2500, 2500, 1.0, [](double u) { return Decay(std::fmod(u * 4, 1.0), 6); });
        x.Tone(x.Whole(90), x.Whole(90), 0, 0.4, [](double u) { return Decay(std::fmod(u * 4, 1.0), 5); });
    } else if (name == "laser") {
        x.Tone(2000, 300, 1, 0.5, Dec(3));
        x.Tone(2010, 310, 2, 0.4, Dec(3));
    } else if (name == "laserguntiny2") {
        x.Tone(2600, 900, 1, 0.6, Dec(5));
    } else if (name == "missile") {
        x.Noise(800, 4000, 1.0, [](double u) { return std::sin(M_PI * u); });
    } else if (name == "flyshot") {
        x.Tone(1200, 2600, 3, 0.6, Dec(4));
    } else if (name == "firewolf") {
        x.Tone(900, 200, 2, 0.5, Dec(4));
        x.Noise(2500, 600, 0.5, Dec(6));
    } else if (name == "oeuf") {
        // A gloopy bubble repeated three times, fading: the whole 0.8 s is heard.
        x.Tone(180, 420, 0, 0.8, [](double u) {
            // Position inside the current bubble: at u = 0.5 it is 0.5, the middle of the second.
            // The pitch glide still runs across all three.
            const double p = std::fmod(u * 3, 1.0);
            return std::min(1.0, p * 40) * Decay(p, 5) * (1.0 - 0.5 * u);
        }, 11, 0.15);
    } else if (name == "eyegloup") {
        x.Tone(300, 700, 0, 0.8, Dec(5), 25, 0.2);
    } else if (name == "birth") {
        x.Tone(150, 900, 3, 0.7, Dec(2), 20, 0.1);
        x.Noise(800, 2500, 0.3, Dec(3));
    } else if (name == "razorlaser") {
        x.Tone(x.Whole(110), x.Whole(110), 2, 0.5, Flat());
        // 3 Hz above the first saw, which gives three slow beats in the 1 s loop, again a whole
        // number.
        x.Tone(x.Whole(113), x.Whole(113), 2, 0.5, Flat());
        x.Noise(6000, 6000, 0.2, Flat(), true);
    } else if (name == "explowe") {
        x.Noise(3000, 80, 1.0, Dec(3.5));
        x.Tone(70, 28, 0, 0.9, Dec(3));
    } else if (name == "teleport") {
        x.Tone(200, 2400, 3, 0.6, [](double u) { return std::sin(M_PI * u); }, 30, 0.05);
    } else if (name == "teleportback") {
        x.Tone(2400, 200, 3, 0.6, [](double u) { return std::sin(M_PI * u); }, 30, 0.05);
    } else if (name == "firesnake") {
        x.Noise(1000, 3000, 1.0, [](double u) { return std::sin(M_PI * u); });
        x.Tone(90, 70, 2, 0.4, [](double u) { return std::sin(M_PI * u); });
    } else if (name == "alert") {
        x.Tone(880, 880, 1, 0.5, [](double u) { return u < 0.5 ? 1.0 : 0.0; });
        // Falls from 1 to 0.4 by the end; the fade in Finish takes it to silence.
        x.Tone(660, 660, 1, 0.5, [](double u) { return u < 0.5 ? 0.0 : 1.0 - (u - 0.5) * 1.2; });
    } else if (name == "elephant" || name == "elephantevil") {
        const double base = name == "elephant" ? 220 : 150;
        x.Tone(base * 0.8, base * 1.1, 2, 0.7, [](double u) { return std::min(1.0, u * 10) * (1.0 - u); }, 6, 0.03);
        // Twice the frequencies of the saw above, an octave higher throughout.
        x.Tone(base * 1.6, base * 2.2, 1, 0.25, [](double u) { return std::min(1.0, u * 8) * (1.0 - u); }, 6, 0.03);
        if (name == "elephantevil") x.Noise(900, 300, 0.35, Dec(2));
    } else if (name == "laserelph") {
        x.Tone(900, 600, 2, 0.5, [](double u) { return 1.0 - u * 0.8; }, 40, 0.05);
        x.Tone(905, 605, 1, 0.3, [](double u) { return 1.0 - u * 0.8; });
        x.Noise(4000, 2000, 0.2, [](double u) { return 1.0 - u; }, true);
    } else if (name == "razor2") {
        x.Noise(6000, 800, 0.8, [](double u) { return std::sin(M_PI * u); }, true);
        x.Tone(3000, 600, 0, 0.4, Dec(3), 60, 0.02);
    } else if (name == "gotbonus") {
        x.Tone(1046, 1046, 0, 0.6, [](double u) { return u < 0.45 ? Decay(u, 6) : 0.0; });
        x.Tone(1568, 1568, 0, 0.6, [](double u) { return u < 0.4 ? 0.0 : Decay(u - 0.4, 5); });
    } else if (name == "gameover") {
        const double notes[4] = {392, 370, 349, 262};
        for (int k = 0; k < 4; ++k)
            x.Tone(notes[k], notes[k], 3, 0.6, [k](double u) {
                // Time since note k began, in note lengths of 0.5 s: at u = 0.9 the last note, k =
                // 3, is at 0.6. That note also decays more slowly.
                const double p = u * 4 - k;
                return (p < 0 || p >= (k == 3 ? 4.0 : 1.0)) ? 0.0 : std::min(1.0, p * 30) * Decay(p, k == 3 ? 1.0 : 2.5);
            }, 5, 0.01);
    } else {
        // A name without a recipe gets this plain fading tone and no error, so a new table entry
        // needs its own branch above.
        x.Tone(440, 440, 0, 0.5, Dec(4));
    }
    // Has to follow the last layer, since it measures the complete mix.
    x.Finish();
    return x.s;
}

}  // namespace

// Names need a three-letter extension, because WriteEffects cuts four characters to find the
// recipe. Entries marked true must have a recipe that closes on itself.
const std::vector<EffectFile>& EffectFiles() {
    static const std::vector<EffectFile> files = {
        {"insectexplo.wav", 0.35, false}, {"simplealienhit.ogg", 0.08, false}, {"explowolf.wav", 0.6, false},
        {"snakedead.ogg", 0.7, false},    {"wavestart.ogg", 0.5, false},       {"shot.wav", 0.08, false},
        {"electric.wav", 1.0, true},      {"fireball.wav", 0.3, false},        {"tir2.ogg", 0.2, false},
        {"fireballhit.wav", 0.15, false}, {"octopus.wav", 1.0, true},          {"pump.ogg", 0.5, true},
        {"weirdxplo.ogg", 0.5, false},    {"beaming.wav", 1.0, true},          {"mante.wav", 0.3, false},
        {"worm.ogg", 0.6, false},         {"tchoo.wav", 0.5, true},            {"killship.ogg", 0.5, false},
        {"laser.wav", 0.25, false},       {"laserguntiny2.ogg", 0.1, false},   {"missile.ogg", 0.25, false},
        {"flyshot.ogg", 0.12, false},     {"firewolf.ogg", 0.2, false},        {"oeuf.wav", 0.8, false},
        {"eyegloup.wav", 0.3, false},     {"birth.ogg", 0.4, false},           {"razorlaser.ogg", 1.0, true},
        {"explowe.ogg", 0.8, false},      {"teleport.ogg", 0.6, false},        {"teleportback.ogg", 0.6, false},
        {"firesnake.wav", 0.5, false},    {"alert.ogg", 0.6, false},           {"elephant.ogg", 1.5, false},
        {"laserelph.ogg", 1.0, false},    {"elephantevil.ogg", 1.5, false},    {"razor2.ogg", 0.8, false},
        {"gotbonus.wav", 0.2, false},     {"gameover.ogg", 2.0, false},
    };
    return files;
}

bool WriteEffects(const std::string& folder) {
    // Each file takes the next seed, so inserting or moving an entry changes the noise of those
    // after it; appending at the end leaves the others alone.
    uint64_t seed = 1;
    for (const EffectFile& e : EffectFiles()) {
        const std::string file = e.name;
        const std::string stem = file.substr(0, file.size() - 4);
        const std::vector<float> s = MakeEffect(stem, e.seconds, e.loop, seed++);
        const bool ogg = file.compare(file.size() - 4, 4, ".ogg") == 0;
        // Any extension other than .ogg is written as WAV.
        const bool ok = ogg ? WriteOgg(folder + "/" + file, s, 1, kEffectRate, 0.3f) : WriteWav(folder + "/" + file, s);
        if (!ok) {
            fprintf(stderr, "datagen: cannot write %s\n", file.c_str());
            // Stops at the first failure; files already written stay in the folder.
            return false;
        }
    }
    return true;
}

}  // namespace datagen
