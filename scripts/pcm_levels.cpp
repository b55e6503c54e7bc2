// Levels of a stretch of raw 16-bit little-endian stereo PCM (what SDL's
// disk audio driver writes): the samples, how many sit at full scale
// (32767 or -32768) and the longest run of them in one channel, the peak and
// the RMS in dBFS, and the loudness as the ear weighs it (the K-weighted,
// ungated loudness of broadcast meters, in LUFS), which counts the bass of
// the music for less than the effects' middle and high tones. mix_check.sh
// builds and runs it.
//
//   pcm_levels FILE FROM_BYTE TO_BYTE LABEL
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A biquad filter (direct form I) of one channel.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K weighting at a rate: a high shelf of +4 dB over
// about 1.7 kHz and a high-pass at about 38 Hz.
Biquad Shelf(double rate) {
    const double k = std::tan(M_PI * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}
Biquad HighPass(double rate) {
    const double k = std::tan(M_PI * 38.13547087602444 / rate), q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: pcm_levels FILE FROM_BYTE TO_BYTE LABEL\n");
        return 2;
    }
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::fprintf(stderr, "pcm_levels: cannot open %s\n", argv[1]);
        return 1;
    }
    // Whole stereo frames only.
    const long from = std::atol(argv[2]) / 4 * 4, to = std::atol(argv[3]) / 4 * 4;
    std::vector<int16_t> s(to > from ? size_t(to - from) / 2 : 0);
    std::fseek(f, from, SEEK_SET);
    s.resize(std::fread(s.data(), 2, s.size(), f) / 2 * 2);
    std::fclose(f);
    long full = 0;
    int run[2] = {0, 0}, longest = 0, peak = 0;
    double sum = 0, weighted = 0;
    Biquad shelf[2] = {Shelf(44100), Shelf(44100)}, pass[2] = {HighPass(44100), HighPass(44100)};
    for (size_t i = 0; i < s.size(); ++i) {
        const int v = s[i];
        const double k = pass[i % 2].Step(shelf[i % 2].Step(v / 32768.0));
        weighted += k * k;
        const bool clipped = v >= 32767 || v <= -32768;
        full += clipped;
        int& r = run[i % 2];
        r = clipped ? r + 1 : 0;
        if (r > longest) longest = r;
        if (std::abs(v) > peak) peak = std::abs(v);
        sum += double(v) * v;
    }
    const auto db = [](double x) { return x > 0 ? 20.0 * std::log10(x / 32768.0) : -200.0; };
    const double rms = s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
    // Loudness: the mean square of each channel, summed over the two.
    const double lufs = weighted > 0 ? -0.691 + 10 * std::log10(2 * weighted / double(s.size())) : -200.0;
    std::printf("%-6s %5.1f s %8zu samples, full scale %5ld (%.1e, longest run %2d), peak %6.1f dBFS, rms %6.1f dBFS, "
                "%6.1f LUFS\n",
                argv[4], double(s.size()) / 2 / 44100, s.size(), full, s.empty() ? 0.0 : double(full) / s.size(),
                longest, db(peak), db(rms), lufs);
    return 0;
}
