// Reading the generated data folders for the lint: where they are, whole
// files, and the decoded pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"

namespace lint {

// The generated folders; empty when this build does not generate them.
std::string DataFolder();      // ".../data"
std::string TestDataFolder();  // ".../testdata"
std::string DatagenProgram();

// Skips the test when the data folder is missing (a build without the
// generator).
#define REQUIRE_GENERATED_DATA()                                                    \
    do {                                                                            \
        if (lint::DataFolder().empty()) GTEST_SKIP() << "no generated data folder"; \
    } while (0)

std::vector<uint8_t> Read(const std::string& linuxPath);
// A path under data\ given with backslashes ("gfx\\x.tga") in Linux form.
std::string InData(const std::string& relative);
// Every regular file under a folder (following links), relative names with
// "/", sorted.
std::vector<std::string> FilesUnder(const std::string& folder);

// The picture decoded by the imaging kit by its extension (never null).
std::unique_ptr<CxImage> Decode(const std::string& linuxPath);
// Alpha of pixel (x, y) counted from the top row.
uint8_t AlphaAt(const CxImage& image, int x, int y);
// Pixel (x, y) counted from the top row, with its alpha.
RGBQUAD PixelAt(const CxImage& image, int x, int y);

// Relative luminance 0..1 of an sRGB colour (the linear-light weighting of
// the contrast ratio), and the contrast ratio of two luminances (1..21).
double Luminance(const RGBQUAD& c);
double ContrastRatio(double a, double b);

// A colour in CIE L*a*b* (D65), and the CIE 1976 colour difference.
struct Lab {
    double l, a, b;
};
Lab ToLab(double r, double g, double b);  // sRGB 0..1
Lab ToLab(const RGBQUAD& c);
double DeltaE(const Lab& x, const Lab& y);

}  // namespace lint
