// Procedural music: a small sequencer of notes over a lead, a bass, a pad
// and drums. Every note is rendered into a circular buffer of whole bars,
// so the tails of the last notes fall into the first beats and the track
// loops without a click.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"

namespace datagen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One row describes a whole track. Compose draws its random choices from a generator started with
// the row's seed, so changing a seed changes the motif as well as the noise and oscillator phases.
struct Style {
    const char* name;
    double bpm;
    int bars;
    int root;             // MIDI note of the key
    bool minor;
    int progression[4];   // scale degrees of the four chords, one per bar
    double leadDensity;   // chance of a note on an eighth
    double drive;         // drum intensity 0..1
    uint64_t seed;
    int leadWave;         // 0 pulse, 1 saw, 2 triangle
};

class Mixer {
public:
    explicit Mixer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    // The modulo is what closes the loop: with 1000 frames, a sample at 1005 is added to frame 5.
    // Pan runs from -1 (left) to 1 (right), and 0 leaves v unchanged in both channels. Sums may
    // exceed 1 here, because Compose scales them at the end. The buffer must not be empty.
    void Add(size_t at, double v, double pan) {
        const size_t i = at % left.size();
        left[i] += float(v * (1.0 - pan) * 0.5 * 2);
        right[i] += float(v * (1.0 + pan) * 0.5 * 2);
    }
    std::vector<float> left, right;
};

// Equal temperament: 12 semitones double the frequency, so 69 gives 440 Hz and 57 gives 220 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void Note(Mixer& m, Random& r, size_t start, double seconds, double note, int wave, double amp, double pan,
          double attack, double release, double cutoff) {
    // The release is rendered after the held time; its exponential has dropped to e^-5, under 1%,
    // by the last frame.
    const size_t frames = size_t((seconds + release) * kMusicRate);
    const double f = Midi(note);
    // Both phases are drawn for every waveform, so changing leadWave does not shift the random
    // numbers used by later notes.
    double phase = r.Unit(), phase2 = r.Unit(), lp = 0;
    // Coefficient of a one-pole low-pass filter with the cutoff in Hz; a higher cutoff brings k
    // nearer to 1 and dulls the wave less.
    const double k = 1.0 - std::exp(-kTwoPi * cutoff / kMusicRate);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kMusicRate;
        // Attack must be above zero, or the first frame divides zero by zero.
        double env = std::min(1.0, t / attack);
        if (t > seconds) env *= std::exp(-(t - seconds) * 5.0 / release);
        else env *= 0.75 + 0.25 * std::exp(-t * 6);
        // The vibrato deepens over the first third of a second, so short notes stay nearly steady.
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3);
        phase += f * vib / kMusicRate;
        phase -= std::floor(phase);
        // A second oscillator 0.4% sharp, heard only in the saw, where it beats slowly against the
        // first.
        phase2 += f * 1.004 / kMusicRate;
        phase2 -= std::floor(phase2);
        double v;
        switch (wave) {
            case 0: v = (phase < 0.3 + 0.15 * std::sin(kTwoPi * 0.7 * t) ? 1.0 : -1.0); break;
            case 1: v = (2 * phase - 1) * 0.6 + (2 * phase2 - 1) * 0.6; break;
            case 2: v = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            default: v = std::sin(kTwoPi * phase); break;
        }
        lp += k * (v - lp);
        m.Add(start + i, lp * env * amp, pan);
    }
}

void Kick(Mixer& m, size_t start, double amp) {
    double phase = 0;
    for (size_t i = 0; i < size_t(0.35 * kMusicRate); ++i) {
        const double t = double(i) / kMusicRate;
        // The pitch drops from 155 Hz towards 45 Hz. Phase is accumulated step by step because the
        // frequency changes in every frame.
        phase += (45 + 110 * std::exp(-t * 30)) / kMusicRate;
        m.Add(start + i, std::sin(kTwoPi * phase) * std::exp(-t * 9) * amp, 0);
    }
}

void Snare(Mixer& m, Random& r, size_t start, double amp) {
    double lp = 0;
    for (size_t i = 0; i < size_t(0.2 * kMusicRate); ++i) {
        const double t = double(i) / kMusicRate;
        const double n = r.Range(-1, 1);
        lp += 0.3 * (n - lp);
        // Noise minus its low-passed copy keeps the bright part; a faster-fading 185 Hz tone gives
        // the hit its body.
        const double v = (n - lp) * std::exp(-t * 18) + 0.5 * std::sin(kTwoPi * 185 * t) * std::exp(-t * 25);
        m.Add(start + i, v * amp, 0.1);
    }
}

void Hat(Mixer& m, Random& r, size_t start, double amp, double pan) {
    double lp = 0;
    for (size_t i = 0; i < size_t(0.06 * kMusicRate); ++i) {
        const double t = double(i) / kMusicRate;
        const double n = r.Range(-1, 1);
        lp += 0.6 * (n - lp);
        m.Add(start + i, (n - lp) * std::exp(-t * 70) * amp, pan);
    }
}

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int Degree(const Style& st, int degree) {
    const int* scale = st.minor ? kMinor : kMajor;
    // Division rounded down, so negative degrees also index the scale within 0..6: degree 9 gives
    // octave 1 and step 2, degree -1 gives octave -1 and step 6.
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int d = degree - octave * 7;
    return st.root + octave * 12 + scale[d];
}

std::vector<float> Master(const Mixer& m);

std::vector<float> Compose(const Style& st) {
    const double beat = 60.0 / st.bpm;
    const size_t barFrames = size_t(std::lround(4 * beat * kMusicRate));
    const size_t eighth = barFrames / 8;
    Mixer m(barFrames * st.bars);
    Random r(st.seed);
    // A two-bar melodic motif, varied on its repeats.
    int motif[16];
    bool motifOn[16];
    for (int i = 0; i < 16; ++i) {
        motif[i] = r.Int(5) * 2 - 4 + (i % 4 == 0 ? 0 : r.Int(3) - 1);
        motifOn[i] = (i % 2 == 0) || r.Unit() < st.leadDensity;
    }
    for (int bar = 0; bar < st.bars; ++bar) {
        const size_t b0 = size_t(bar) * barFrames;
        const int chord = st.progression[bar % 4];
        const bool intro = bar < 2;
        // Pad: the chord's three tones held over the bar.
        for (int k = 0; k < 3; ++k)
            Note(m, r, b0, 4 * beat * 0.95, Degree(st, chord + 2 * k) - 12, 1, 0.045, -0.4 + 0.4 * k, 0.3, 0.4, 1400);
        // Bass: root and fifth on the eighths.
        for (int e = 0; e < 8; ++e) {
            if (intro && e % 2) continue;
            const int deg = (e == 3 || e == 7) ? chord + 4 : chord;
            Note(m, r, b0 + e * eighth, beat * 0.45, Degree(st, deg) - 24, 1, 0.16, 0, 0.005, 0.05, 500);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            const size_t at = b0 + e * eighth;
            if (e % 4 == 0 || (st.drive > 0.6 && e == 6)) Kick(m, at, 0.5);
            if (!intro && e % 4 == 2) Snare(m, r, at, 0.22 * (0.5 + st.drive));
            Hat(m, r, at, 0.08 + 0.05 * st.drive * (e % 2), e % 2 ? 0.3 : -0.3);
        }
        // Lead: the motif over the chord, silent in the first two bars and
        // answered by a variation in every second pair of bars.
        if (intro) continue;
        const bool variation = (bar / 2) % 2 == 1;
        for (int e = 0; e < 8; ++e) {
            const int idx = (bar % 2) * 8 + e;
            if (!motifOn[idx]) continue;
            int deg = chord + 7 + motif[idx];
            if (variation && e % 3 == 1) deg += 2;
            int len = 1;
            while (e + len < 8 && !motifOn[(bar % 2) * 8 + e + len] && len < 3) ++len;
            Note(m, r, b0 + e * eighth, len * beat * 0.5 * 0.9, Degree(st, deg), st.leadWave, 0.12,
                 0.15 * ((idx % 3) - 1), 0.01, 0.15, 3500);
        }
    }
    return Master(m);
}

// The track's level: its RMS at kMusicRms, and its peaks (the kick under the
// other voices) held under kMusicPeak by a limiter. The limiter's gain at a
// frame is the mean, over 10 ms either side, of the lowest gain that any
// frame within 10 ms needs: it falls before a peak and recovers after it,
// and never lets a frame over the ceiling. The track is a loop, so the
// windows wrap around.
std::vector<float> Master(const Mixer& m) {
    const long n = long(m.Frames());
    const long reach = kMusicRate / 100;
    const double ceiling = DbToGain(kMusicPeak);
    const auto wrap = [n](long i) { return size_t((i % n + n) % n); };
    const size_t frames = m.Frames();
    std::vector<float> out(frames * 2);
    std::vector<double> need(frames), held(frames), sums(frames + 1);
    // The gain before the limiter, raised on each pass by what the limiter
    // took off the RMS.
    double gain = 1.0;
    for (int pass = 0; pass < 4; ++pass) {
        for (long i = 0; i < n; ++i) {
            const double top = gain * std::max(std::fabs(m.left[size_t(i)]), std::fabs(m.right[size_t(i)]));
            need[size_t(i)] = top > ceiling ? ceiling / top : 1.0;
        }
        // The lowest need within reach of each frame: a running minimum (a
        // queue of rising needs, the lowest at its head).
        std::vector<long> rising;
        size_t head = 0;
        for (long j = -2 * reach; j < n; ++j) {
            const long at = j + reach;  // the frame entering the window
            while (rising.size() > head && need[wrap(rising.back())] >= need[wrap(at)]) rising.pop_back();
            rising.push_back(at);
            if (rising[head] < j - reach) ++head;
            if (j >= 0) held[size_t(j)] = need[wrap(rising[head])];
        }
        for (long i = 0; i < n; ++i) sums[size_t(i) + 1] = sums[size_t(i)] + held[size_t(i)];
        // The sum of held over [a, b), wrapped.
        const auto heldSum = [&](long a, long b) {
            if (a < 0) return sums[size_t(n)] - sums[size_t(a + n)] + sums[size_t(b)];
            if (b > n) return sums[size_t(n)] - sums[size_t(a)] + sums[size_t(b - n)];
            return sums[size_t(b)] - sums[size_t(a)];
        };
        double energy = 0;
        for (long i = 0; i < n; ++i) {
            const double g = gain * heldSum(i - reach, i + reach + 1) / double(2 * reach + 1);
            float& left = out[2 * size_t(i)];
            float& right = out[2 * size_t(i) + 1];
            left = float(m.left[size_t(i)] * g);
            right = float(m.right[size_t(i)] * g);
            energy += double(left) * left + double(right) * right;
        }
        const double rms = std::sqrt(energy / double(2 * n));
        if (rms <= 0) break;
        gain *= DbToGain(kMusicRms) / rms;
    }
    return out;
}

const Style kStyles[] = {
    {"intro.ogg", 100, 10, 57, true, {0, 5, 3, 4}, 0.4, 0.5, 11, 1},
    {"congrats.ogg", 120, 8, 60, false, {0, 3, 4, 0}, 0.5, 0.4, 12, 0},
    {"music1.ogg", 96, 12, 62, false, {0, 4, 5, 3}, 0.3, 0.3, 13, 2},
    {"music2.ogg", 110, 14, 64, true, {0, 5, 6, 4}, 0.35, 0.5, 14, 0},
    {"music3.ogg", 128, 16, 55, true, {0, 6, 5, 4}, 0.5, 0.8, 15, 1},
    {"music4.ogg", 140, 16, 52, true, {0, 1, 0, 4}, 0.6, 1.0, 16, 1},
};

}  // namespace

const std::vector<MusicTrack>& MusicTracks() {
    static const std::vector<MusicTrack> tracks = [] {
        std::vector<MusicTrack> t;
        for (const Style& s : kStyles) {
            // Must round exactly as Compose does, since the reported length is worked out without
            // rendering the track.
            const size_t bar = size_t(std::lround(4 * 60.0 / s.bpm * kMusicRate));
            t.push_back({s.name, double(bar * s.bars) / kMusicRate});
        }
        return t;
    }();
    return tracks;
}

// Stops at the first failure; tracks written before it stay on disk.
bool WriteMusic(const std::string& folder) {
    for (const Style& s : kStyles) {
        if (!WriteOgg(folder + "/" + s.name, Compose(s), 2, kMusicRate, 0.1f)) {
            fprintf(stderr, "datagen: cannot write %s\n", s.name);
            return false;
        }
    }
    return true;
}

}  // namespace datagen
