// Decoding speed of an 800 x 600 picture (a full screen of the game) in
// each format the game or its screenshots use.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"

namespace {

// Each format's benchmark encodes one picture before timing starts, then decodes the same bytes
// from memory on every pass, so neither encoding nor disk access enters the measured time.
constexpr uint32_t kW = 800, kH = 600;

// The file bytes of an 800 x 600 picture with gradients and some noise,
// written by the kit itself.
std::vector<uint8_t> PictureFile(uint32_t format) {
    std::vector<uint8_t> pixels(size_t(kW) * kH * 4);
    // The fixed seed repeats the same noise for every format and run.
    uint32_t seed = 1;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint8_t* p = &pixels[(size_t(y) * kW + x) * 4];
            // The seed's top four bits add 0 to 15; x / 4 reaches 199, so the sum peaks at 214
            // without wrapping.
            p[0] = uint8_t(x / 4 + (seed >> 28));
            p[1] = uint8_t(y / 3);
            p[2] = uint8_t((x + y) / 6);
            // The left half is opaque; on the right, alpha is the row cut to 8 bits, so row 300
            // gives 44.
            p[3] = uint8_t(x < 400 ? 255 : y);
        }
    CxImage image(CXIMAGE_FORMAT_UNKNOWN);
    ImageFromPixels(&image, pixels.data(), kW, kH, 32, kW * 4, false);
    std::string pattern = (std::filesystem::temp_directory_path() / "qorbenchXXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern names the new folder from here on.
    if (!mkdtemp(pattern.data())) return {};
    const std::string path = pattern + "/picture";
    SaveImage(&image, path.c_str(), format);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return bytes;
}

void Decode(benchmark::State& state, uint32_t format) {
    const std::vector<uint8_t> file = PictureFile(format);
    for (auto _ : state) {
        // The picture is freed at the end of each pass, so its release is timed too.
        std::unique_ptr<CxImage> image(DecodeImage(file.data(), uint32_t(file.size()), format));
        benchmark::DoNotOptimize(image->pixels.data());
        if (image->GetWidth() != kW) state.SkipWithError("did not decode");
    }
    // The rate counts encoded bytes, not pixels; compare formats by time per pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}

BENCHMARK_CAPTURE(Decode, TGA, CXIMAGE_FORMAT_TGA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, BMP, CXIMAGE_FORMAT_BMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, PNG, CXIMAGE_FORMAT_PNG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, JPEG, CXIMAGE_FORMAT_JPG)->Unit(benchmark::kMillisecond);

}  // namespace
