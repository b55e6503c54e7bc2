// Small picture files built byte by byte (BMP, TGA) or through the format
// libraries (PNG, JPEG), and the checks the imaging tests share.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace qortest {

using Bytes = std::vector<uint8_t>;

struct Rgba {
    uint8_t r, g, b, a;
};

// The value stored in the file for pixel (x, y), y counted from the top,
// and the colour it stands for.
using RawFn = std::function<uint64_t(int x, int y)>;
using ColourFn = std::function<Rgba(uint64_t raw)>;

inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// Rows of raw values of `bits` bits each: sub-byte values packed from the
// high bits down, wider ones little- or big-endian; rows from the top or
// the bottom, columns from the left or the right, optionally padded to 4.
struct Packing {
    int bits = 24;
    bool bottomUp = true, rightToLeft = false, pad4 = true, bigEndian = false;
};
Bytes PackRows(int w, int h, const Packing& p, const RawFn& raw);

// An 0x00RRGGBB palette entry as a colour.
inline Rgba FromRgb(uint32_t v) { return Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255}; }
// 5-5-5 (red highest) widened by bit replication.
Rgba From555(uint64_t v, bool attributeAlpha);

// A BMP file. headerSize 12, 40, 56, 108 or 124; masks r, g, b, a are
// written into a header of 56 bytes or more, or after a 40-byte header
// (3 of them) when compression is 3.
struct BmpSpec {
    uint32_t headerSize = 40;
    int32_t width = 0, height = 0;  // a negative height is top-down
    uint16_t bpp = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    uint32_t masks[4] = {0, 0, 0, 0};
};
Bytes BmpFile(const BmpSpec& spec, const Bytes& pixels);

// A TGA file.
struct TgaSpec {
    uint8_t type = 2;
    uint16_t width = 0, height = 0;
    uint8_t depth = 24, descriptor = 0;
    std::string id;
    uint16_t mapFirst = 0;
    uint8_t mapBits = 24;
    std::vector<uint32_t> map;  // 0x00RRGGBB, or 0xAARRGGBB for 32-bit entries
};
Bytes TgaFile(const TgaSpec& spec, const Bytes& pixels);
// Run-length codes a stream of `bytes`-byte pixels as TGA packets, runs and
// raw packets crossing rows.
Bytes TgaRle(const Bytes& pixels, int bytes);

using PixelFn = std::function<Rgba(int x, int y)>;  // y counted from the top

// An uncompressed true-colour TGA (type 2) of 24 or 32 bits, rows stored
// from the bottom (origin bottom-left).
Bytes MakeTga(int w, int h, int bits, const PixelFn& pixel);

// A pattern in which every pixel of a picture up to 256 x 256 differs:
// red = x, green = y, blue = 255 - x.
inline Rgba Pattern(int x, int y) {
    return Rgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(255 - x), 255};
}

// A PNG file through libpng from packed rows (top first, big-endian).
struct PngSpec {
    int width = 0, height = 0, colourType = 2, bitDepth = 8;
    bool interlaced = false;
    std::vector<uint32_t> palette;   // 0x00RRGGBB
    std::vector<uint8_t> trnsAlpha;  // palette alpha
    int trnsGrey = -1;               // grey key
    int trnsRgb[3] = {-1, -1, -1};   // colour key
};
Bytes PngFile(const PngSpec& spec, const Bytes& rows);

// A JPEG file through libjpeg from 8-bit RGB or grey rows, top first, with
// chroma at full size; Huffman-coded unless arithmetic.
Bytes JpegFile(int w, int h, bool grey, bool progressive, const Bytes& rows, int quality = 95,
               bool arithmetic = false);

// Decodes bytes with the kit; deleted with the pointer.
inline std::unique_ptr<CxImage> Decode(const Bytes& bytes, uint32_t format) {
    return std::unique_ptr<CxImage>(DecodeImage(bytes.data(), uint32_t(bytes.size()), format));
}

// Every pixel of the image against colour(raw(x, y)), colour channels within
// tolerance, alpha exact.
void ExpectPixels(const CxImage& image, int w, int h, const RawFn& raw, const ColourFn& colour, int tolerance);

}  // namespace qortest
