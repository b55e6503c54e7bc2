// Seeds of the picture decoders: a few small pictures of the format in its
// common variants.
#pragma once

#include "tests/fuzz/seeds.h"
#include "tests/support/picture_files.h"

namespace qorfuzz {

// Returns an empty list for a format without a branch here. The width of 7 is odd on purpose of
// the row layout: 7 pixels of 3 bytes are 21 bytes, which is no multiple of 4, so padded and
// unpadded rows differ.
inline std::vector<Seed> PictureSeeds(uint32_t format) {
    using namespace qortest;
    const int w = 7, h = 5;
    // The colour is one number, 0xRRGGBB. Pixel (1, 1) gives 128, 11 and 29, so 0x800B1D.
    auto rgb = [](int x, int y) { return uint64_t((x * 37 + y * 91) & 255) << 16 | uint64_t(x * 11 & 255) << 8 | (y * 29 & 255); };
    // The modulo keeps each index within 0..3, because the palettes below have four entries.
    auto index = [](int x, int y) { return uint64_t((x + 3 * y) % 4); };
    std::vector<Seed> seeds;
    Packing pack;
    if (format == CXIMAGE_FORMAT_BMP) {
        BmpSpec s;
        s.width = w;
        s.height = h;
        seeds.push_back({"rgb24.bmp", BmpFile(s, PackRows(w, h, pack, rgb))});
        s.bpp = 8;
        s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        s.colorsUsed = 4;
        // The packed pixel size has to change together with the bpp of the header.
        pack.bits = 8;
        seeds.push_back({"indexed8.bmp", BmpFile(s, PackRows(w, h, pack, index))});
    } else if (format == CXIMAGE_FORMAT_TGA) {
        seeds.push_back({"rgb24.tga", MakeTga(w, h, 24, Pattern)});
        seeds.push_back({"rgba32.tga", MakeTga(w, h, 32, Pattern)});
        TgaSpec s;
        s.type = 10;
        s.width = w;
        s.height = h;
        pack.pad4 = false;
        seeds.push_back({"rle24.tga", TgaFile(s, TgaRle(PackRows(w, h, pack, rgb), 3))});
    } else if (format == CXIMAGE_FORMAT_PNG) {
        PngSpec s;
        s.width = w;
        s.height = h;
        pack = Packing{};
        pack.bottomUp = false;
        pack.pad4 = false;
        pack.bigEndian = true;
        seeds.push_back({"rgb8.png", PngFile(s, PackRows(w, h, pack, rgb))});
        s.colourType = 3;
        s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        // Two alphas for four colours: entry 0 is transparent, entry 1 about half, and PNG treats
        // the entries left out as opaque.
        s.trnsAlpha = {0, 128};
        s.interlaced = true;
        pack.bits = 8;
        seeds.push_back({"palette-interlaced.png", PngFile(s, PackRows(w, h, pack, index))});
    } else if (format == CXIMAGE_FORMAT_JPG) {
        Bytes rows;
        for (int i = 0; i < w * h * 3; ++i) rows.push_back(uint8_t(i * 7));
        seeds.push_back({"baseline.jpg", JpegFile(w, h, false, false, rows, 80)});
        seeds.push_back({"progressive.jpg", JpegFile(w, h, false, true, rows, 80)});
        // Grey takes one byte a pixel, so the first 35 of the 105 bytes are enough.
        seeds.push_back({"grey.jpg", JpegFile(w, h, true, false, Bytes(rows.begin(), rows.begin() + w * h), 80)});
    }
    return seeds;
}

}  // namespace qorfuzz
