/*
 * Finds the generated folders through build-time macros, reads and decodes files from them, and
 * measures pixel colours. Paths flow from DataFolder through InData into Read or Decode, and the
 * decoded image then goes to the pixel accessors. Their colours feed Luminance and ContrastRatio,
 * or ToLab and DeltaE, which share one sRGB linearisation. Nothing is cached, so each path lookup
 * tests the disk again.
 */
#include "tests/tools/datagen/lint_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/support/files.h"

namespace lint {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DataFolder() {
#ifdef QOR_GENERATED_DATA_DIR
    // Testing a subfolder makes a configured folder that was never filled count as missing.
    if (IsFolder(QOR_GENERATED_DATA_DIR "/gfx")) return QOR_GENERATED_DATA_DIR;
#endif
    return std::string();
}

std::string TestDataFolder() {
#ifdef QOR_GENERATED_TEST_DATA_DIR
    if (IsFolder(QOR_GENERATED_TEST_DATA_DIR "/data")) return QOR_GENERATED_TEST_DATA_DIR;
#endif
    return std::string();
}

std::string DatagenProgram() {
#ifdef QOR_DATAGEN_PROGRAM
    return QOR_DATAGEN_PROGRAM;
#else
    return std::string();
#endif
}

std::vector<uint8_t> Read(const std::string& path) { return qortest::ReadBytes(path); }

std::string InData(const std::string& relative) {
    // Without a data folder this yields a root path such as "/gfx/x.tga", so check DataFolder
    // first.
    std::string p = DataFolder() + "/" + relative;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator at once, hence an empty list; an error
    // further on ends the walk with the names found so far.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<CxImage> Decode(const std::string& path) {
    const std::vector<uint8_t> bytes = Read(path);
    uint32_t format = CXIMAGE_FORMAT_TGA;
    // The match is case-sensitive: any ending other than ".bmp" is decoded as TGA.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) format = CXIMAGE_FORMAT_BMP;
    return std::unique_ptr<CxImage>(DecodeImage(bytes.data(), uint32_t(bytes.size()), format));
}

uint8_t AlphaAt(const CxImage& image, int x, int y) {
    // ImagePixel's rows run the other way: in a picture 600 high, y 0 becomes row 599.
    return ImagePixel(&image, x, int(image.height) - 1 - y, true).rgbReserved;
}

RGBQUAD PixelAt(const CxImage& image, int x, int y) { return ImagePixel(&image, x, int(image.height) - 1 - y, true); }

namespace {

double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

}  // namespace

double Luminance(const RGBQUAD& c) {
    return 0.2126 * Linear(c.rgbRed / 255.0) + 0.7152 * Linear(c.rgbGreen / 255.0) + 0.0722 * Linear(c.rgbBlue / 255.0);
}

// The order of the arguments does not matter; white on black gives 1.05 / 0.05 = 21.
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

Lab ToLab(double r, double g, double b) {
    r = Linear(r), g = Linear(g), b = Linear(b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The straight segment near zero replaces the cube root's steep start; black gives f = 16/116,
    // so its l is 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

Lab ToLab(const RGBQUAD& c) { return ToLab(c.rgbRed / 255.0, c.rgbGreen / 255.0, c.rgbBlue / 255.0); }

double DeltaE(const Lab& x, const Lab& y) { return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b); }

}  // namespace lint
