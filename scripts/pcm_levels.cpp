// Levels of a stretch of raw 16-bit little-endian stereo PCM (what SDL's
// disk audio driver writes): the samples, how many sit at full scale
// (32767 or -32768) and the longest run of them in one channel, the peak and
// the RMS in dBFS. mix_check.sh builds and runs it.
//
//   pcm_levels FILE FROM_BYTE TO_BYTE LABEL
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int v = s[i];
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
    std::printf("%-8s %6.1f s  %8zu samples  full scale %6ld (%.1e, longest run %d)  peak %6.1f dBFS  rms %6.1f dBFS\n",
                argv[4], double(s.size()) / 2 / 44100, s.size(), full, s.empty() ? 0.0 : double(full) / s.size(),
                longest, db(peak), db(rms));
    return 0;
}
