// Every decoder variant against the pixels its fixture was built from.

#include <png.h>

#include "tests/support/picture_files.h"

namespace qortest {
namespace {

// Builds picture files from pixel formulas and checks that decoding gives the same pixels back.
// Each case keeps a raw function, which gives the value stored at a position, and a colour
// function, which turns that value into the expected RGBA. The raw values are packed into rows and
// wrapped in a file, and after decoding the same two functions say what each pixel must be. The
// Add functions fill one list per format that a single test walks through, while the last two
// tests cover pixel reads at the edges and input that cannot be decoded.
const uint32_t kPalette[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                               0x808080, 0x800000, 0x008000, 0x000080, 0x123456, 0xFEDCBA, 0x7F7F01, 0x01027F};
const std::vector<uint32_t> kPaletteList(kPalette, kPalette + 16);

// Palette indices below `count`, and true colours, that differ from pixel to pixel.
RawFn Indices(int count) {
    // With 16 colours, the pixel at (2, 1) gets 6 + 7 + 2 = 15. The remainder keeps every index
    // inside the palette.
    return [count](int x, int y) { return uint64_t((x * 3 + y * 7 + x * y) % count); };
}
uint64_t Rgb24(int x, int y) {
    return uint64_t((x * 37 + y * 91) & 255) << 16 | uint64_t((x * 11 + y * 53) & 255) << 8 | ((x * x + y * 29) & 255);
}
uint8_t AlphaOf(int x, int y) {
    static const uint8_t levels[3] = {0, 128, 255};
    return levels[(x + y) % 3];
}
// A picture given row by row from the top.
RawFn Rows(std::vector<std::vector<int>> rows) {
    // The table is copied into the function, so it outlives the call. Access is unchecked: it
    // needs a row for each y and an entry for each x of the picture.
    return [rows](int x, int y) { return uint64_t(rows[y][x]); };
}

ColourFn PaletteColour(uint64_t first = 0) {
    // For a colour map that starts at index `first`: with first = 2, the stored value 5 means
    // kPalette[3]. A value below `first` would wrap round and read outside the table.
    return [first](uint64_t v) { return FromRgb(kPalette[v - first]); };
}
Rgba Rgb(uint64_t v) { return FromRgb(uint32_t(v)); }
// The alpha sits in the top byte of the value but comes last in Rgba: 0x80102030 gives red 0x10,
// green 0x20, blue 0x30, alpha 0x80.
Rgba Argb(uint64_t v) { return Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)}; }
Rgba Grey(uint64_t v) { return Rgba{uint8_t(v), uint8_t(v), uint8_t(v), 255}; }

// `bpp` and `colourType` describe the decoded image, which can differ from the file: a 2-bit PNG
// palette is expected at 4 bits, and a palette with tRNS at 32. `tolerance` stays 0, an exact
// match, unless a case sets it, as the lossy JPEG ones do.
struct Case {
    std::string name;
    uint32_t format;
    Bytes file;
    int w, h;
    uint32_t bpp, colourType;
    RawFn raw;
    ColourFn colour;
    int tolerance = 0;
};

// The defaults suit BMP: rows from the bottom up, padded to four bytes. TGA cases turn the padding
// off; PNG cases also go top-down with the high byte first.
Packing Pack(int bits, bool bottomUp = true, bool pad4 = true, bool bigEndian = false, bool rightToLeft = false) {
    Packing p;
    p.bits = bits;
    p.bottomUp = bottomUp;
    p.pad4 = pad4;
    p.bigEndian = bigEndian;
    p.rightToLeft = rightToLeft;
    return p;
}

void AddBmpCases(std::vector<Case>& cases) {
    auto bmp = [&](std::string name, BmpSpec spec, int h, const Packing& pack, uint32_t colourType, RawFn raw,
                   ColourFn colour) {
        const int w = spec.width;
        // A negative height is how a BMP says that its rows run from the top down. The case itself
        // keeps the positive h for the comparison.
        spec.height = pack.bottomUp ? h : -h;
        Bytes file = BmpFile(spec, PackRows(w, h, pack, raw));
        cases.push_back({name, CXIMAGE_FORMAT_BMP, file, w, h, spec.bpp, colourType, raw, colour});
    };
    // These widths give row lengths of 3, 9, 90 and 300 bytes, which need 1, 3, 2 and 0 bytes of
    // padding, so each possible amount occurs.
    for (int w : {1, 3, 30, 100}) {
        BmpSpec s;
        s.width = w;
        bmp("bmp 24-bit width " + std::to_string(w), s, 3, Pack(24), COLORTYPE_COLOR, Rgb24, Rgb);
    }
    BmpSpec s;
    s.width = 3;
    bmp("bmp 24-bit top-down", s, 4, Pack(24, false), COLORTYPE_COLOR, Rgb24, Rgb);

    for (int bits : {8, 4, 1}) {
        BmpSpec p;
        // Eleven pixels leave the last byte of a row partly used at the small depths: 4 of 8 bits
        // at 4 bits per pixel, and 3 of 8 at 1 bit.
        p.width = 11;
        p.bpp = uint16_t(bits);
        p.palette.assign(kPalette, kPalette + (bits == 1 ? 2 : 16));
        p.colorsUsed = uint32_t(p.palette.size());
        bmp("bmp " + std::to_string(bits) + "-bit palette", p, 3, Pack(bits), COLORTYPE_PALETTE,
            Indices(int(p.palette.size())), PaletteColour());
    }
    BmpSpec core;
    // The 12-byte header is the old core form, whose palette entries take three bytes instead of
    // four and which has no field for the number of colours used.
    core.headerSize = 12;
    core.width = 5;
    core.bpp = 8;
    core.palette = kPaletteList;
    bmp("bmp core header, 8-bit", core, 2, Pack(8), COLORTYPE_PALETTE, Indices(16), PaletteColour());

    auto raw555 = [](int x, int y) {
        return uint64_t((x * 5 + y) & 31) << 10 | uint64_t((x + y * 7) & 31) << 5 | ((x * y + 3) & 31);
    };
    BmpSpec s16;
    s16.width = 5;
    s16.bpp = 16;
    bmp("bmp 16-bit 5-5-5", s16, 3, Pack(16), COLORTYPE_COLOR, raw555, [](uint64_t v) { return From555(v, false); });
    // Compression 3 means that the masks, not the fixed 5-5-5 layout, say where each channel lies.
    s16.compression = 3;
    s16.masks[0] = 0xF800, s16.masks[1] = 0x07E0, s16.masks[2] = 0x001F;
    auto raw565 = [](int x, int y) {
        return uint64_t((x * 5 + y) & 31) << 11 | uint64_t((x * 9 + y * 7) & 63) << 5 | ((x * y + 3) & 31);
    };
    bmp("bmp 16-bit 5-6-5 bit fields", s16, 3, Pack(16), COLORTYPE_COLOR, raw565, [](uint64_t v) {
        // Repeating the top bits in the low ones stretches five bits over the full range: 31
        // becomes 255 and 16 becomes 128 + 4 = 132. Green does the same with six bits, so 32
        // becomes 128 + 2 = 130.
        auto w5 = [](uint64_t c) { return uint8_t(c << 3 | c >> 2); };
        const uint64_t g = v >> 5 & 63;
        return Rgba{w5(v >> 11 & 31), uint8_t(g << 2 | g >> 4), w5(v & 31), 255};
    });

    BmpSpec s32;
    s32.width = 4;
    s32.bpp = 32;
    // Rgb24 leaves the top byte 0. Reading that byte as alpha would make the whole picture
    // transparent, so an opaque colour image is expected.
    bmp("bmp 32-bit with reserved 0 stays opaque", s32, 3, Pack(32), COLORTYPE_COLOR, Rgb24, Rgb);
    s32.headerSize = 124;
    s32.compression = 3;
    s32.masks[0] = 0xFF0000, s32.masks[1] = 0xFF00, s32.masks[2] = 0xFF, s32.masks[3] = 0xFF000000;
    bmp(
        "bmp 32-bit V5 with an alpha mask", s32, 3, Pack(32), COLORTYPE_ALPHA,
        [](int x, int y) { return uint64_t(AlphaOf(x, y)) << 24 | Rgb24(x, y); }, Argb);

    // Run-length: absolute mode with its pad byte, a delta skipping pixels
    // (they keep colour 0), the end of the picture.
    BmpSpec rle;
    rle.width = 4;
    rle.bpp = 8;
    rle.compression = 1;
    rle.palette = kPaletteList;
    rle.colorsUsed = 16;
    rle.height = 3;
    // Bottom row first: absolute 3, 4, 5 and a pad byte, then one pixel of 2, then end of line.
    // The delta (1, 1) moves from the start of the middle row to x = 1 in the top row, where two
    // 9s and a 10 follow. The skipped pixels are the zeros in the expected rows.
    const Bytes rle8 = {0, 3, 3, 4, 5, 0, 1, 2, 0, 0, 0, 2, 1, 1, 2, 9, 1, 10, 0, 1};
    cases.push_back({"bmp RLE8", CXIMAGE_FORMAT_BMP, BmpFile(rle, rle8), 4, 3, 8, COLORTYPE_PALETTE,
                     Rows({{0, 9, 9, 10}, {0, 0, 0, 0}, {3, 4, 5, 2}}), PaletteColour()});
    rle.width = 5;
    rle.height = 2;
    rle.bpp = 4;
    rle.compression = 2;
    // The run of five alternates its two half-bytes: 1, 2, 1, 2, 1. After the end of line,
    // absolute mode gives 3, 4, 5 in two bytes, already an even count and so without a pad byte;
    // the last run adds 6 and 7.
    const Bytes rle4 = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0x67, 0, 1};
    cases.push_back({"bmp RLE4", CXIMAGE_FORMAT_BMP, BmpFile(rle, rle4), 5, 2, 4, COLORTYPE_PALETTE,
                     Rows({{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}), PaletteColour()});
}

void AddTgaCases(std::vector<Case>& cases) {
    auto tga = [&](std::string name, TgaSpec spec, const Packing& pack, bool rle, uint32_t bpp, uint32_t colourType,
                   RawFn raw, ColourFn colour) {
        // The spec is a copy, so the size set here and the type bit set below do not carry over to
        // the next case built from the same variable.
        spec.width = 5;
        spec.height = 3;
        Bytes pixels = PackRows(spec.width, spec.height, pack, raw);
        if (rle) {
            pixels = TgaRle(pixels, pack.bits / 8);
            // Bit 3 marks the run-length form of a type: 1, 2 and 3 become 9, 10 and 11.
            spec.type |= 8;
        }
        cases.push_back({name, CXIMAGE_FORMAT_TGA, TgaFile(spec, pixels), 5, 3, bpp, colourType, raw, colour});
    };
    TgaSpec s;
    tga("tga 24-bit bottom-left", s, Pack(24, true, false), false, 24, COLORTYPE_COLOR, Rgb24, Rgb);
    // Bit 5 of the descriptor puts the first row at the top, and bit 4, added in 0x30, makes rows
    // run from right to left. The packing passed with each case has to agree with these bits.
    s.descriptor = 0x20;
    tga("tga 24-bit top-left", s, Pack(24, false, false), false, 24, COLORTYPE_COLOR, Rgb24, Rgb);
    s.descriptor = 0x30;
    tga("tga 24-bit top-right", s, Pack(24, false, false, false, true), false, 24, COLORTYPE_COLOR, Rgb24, Rgb);
    s.descriptor = 0;
    // The ID lies between the header and the pixels, so a decoder that did not skip its five bytes
    // would shift the whole picture.
    s.id = "hello";
    tga("tga with an image ID", s, Pack(24, true, false), false, 24, COLORTYPE_COLOR, Rgb24, Rgb);
    s.id.clear();

    // Runs of four pixels, so runs cross the rows of five.
    auto runs = [](int x, int y) { return uint64_t(kPalette[(x + y * 5) / 4 % 16]); };
    tga("tga RLE 24-bit, runs across rows", s, Pack(24, true, false), true, 24, COLORTYPE_COLOR, runs, Rgb);

    TgaSpec a;
    a.depth = 32;
    // The low four bits of the descriptor give the number of alpha bits per pixel.
    a.descriptor = 8;
    auto argb = [](int x, int y) { return uint64_t(AlphaOf(x, y)) << 24 | Rgb24(x, y); };
    tga("tga 32-bit alpha 0/128/255", a, Pack(32, true, false), false, 32, COLORTYPE_ALPHA, argb, Argb);
    auto argbRuns = [](int x, int y) {
        return uint64_t(AlphaOf((x + y * 5) / 3, 0)) << 24 | kPalette[(x + y * 5) / 3];
    };
    tga("tga RLE 32-bit", a, Pack(32, true, false), true, 32, COLORTYPE_ALPHA, argbRuns, Argb);

    TgaSpec g;
    g.type = 3;
    g.depth = 8;
    // Halving x makes neighbours equal in pairs (0, 0, 40, 40, 80 in the top row), which gives the
    // run-length variant something to pack.
    auto grey = [](int x, int y) { return uint64_t((x / 2 * 40 + y * 13) & 255); };
    tga("tga grey", g, Pack(8, true, false), false, 8, COLORTYPE_PALETTE, grey, Grey);
    tga("tga grey RLE", g, Pack(8, true, false), true, 8, COLORTYPE_PALETTE, grey, Grey);

    TgaSpec m;
    m.type = 1;
    m.depth = 8;
    m.map = kPaletteList;
    // The map's first entry stands for index 2, so the stored values run from 2 to 17. At (3, 1)
    // the value is 1 + 3 + 2 = 6, which is kPalette[4].
    m.mapFirst = 2;
    auto mapped = [](int x, int y) { return uint64_t((x / 2 + y * 3) % 16 + 2); };
    tga("tga colour-mapped", m, Pack(8, true, false), false, 8, COLORTYPE_PALETTE, mapped, PaletteColour(2));
    tga("tga colour-mapped RLE", m, Pack(8, true, false), true, 8, COLORTYPE_PALETTE, mapped, PaletteColour(2));

    TgaSpec h;
    h.depth = 16;
    h.descriptor = 1;
    auto raw16 = [](int x, int y) {
        return uint64_t((x + y) % 2) << 15 | uint64_t((x * 5 + y) & 31) << 10 | uint64_t((x + y * 7) & 31) << 5 | 31;
    };
    tga("tga 16-bit with the attribute bit", h, Pack(16, true, false), false, 16, COLORTYPE_ALPHA, raw16,
        [](uint64_t v) { return From555(v, true); });
    // The pixels still have bit 15 set in every other place, but with no attribute bits declared
    // it must not turn into alpha.
    h.descriptor = 0;
    tga("tga 16-bit without attribute bits", h, Pack(16, true, false), false, 16, COLORTYPE_COLOR, raw16,
        [](uint64_t v) { return From555(v, false); });
    // A 15-bit pixel still takes two bytes in the file, hence the packing at 16.
    h.depth = 15;
    tga("tga 15-bit", h, Pack(16, true, false), false, 16, COLORTYPE_COLOR, raw16,
        [](uint64_t v) { return From555(v, false); });
}

void AddPngCases(std::vector<Case>& cases) {
    auto png = [&](std::string name, PngSpec spec, int bits, uint32_t bpp, uint32_t colourType, RawFn raw,
                   ColourFn colour) {
        // Specs that leave the width at 0 get 7 x 5, where the last byte of a row is partly unused
        // at 4, 2 and 1 bits. The interlaced case brings its own size.
        if (spec.width == 0) spec.width = 7, spec.height = 5;
        Bytes rows = PackRows(spec.width, spec.height, Pack(bits, false, false, true), raw);
        cases.push_back(
            {name, CXIMAGE_FORMAT_PNG, PngFile(spec, rows), spec.width, spec.height, bpp, colourType, raw, colour});
    };
    auto spec = [](int colourType, int depth) {
        PngSpec s;
        s.colourType = colourType;
        s.bitDepth = depth;
        return s;
    };
    // Alpha goes in the lowest byte here, unlike in Argb, because PNG stores red, green, blue,
    // alpha and the packing writes the high byte first.
    auto rgba = [](int x, int y) { return Rgb24(x, y) << 8 | AlphaOf(x, y); };
    auto fromRgba = [](uint64_t v) { return Rgba{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
    png("png RGB", spec(PNG_COLOR_TYPE_RGB, 8), 24, 24, COLORTYPE_COLOR, Rgb24, Rgb);
    png("png RGBA", spec(PNG_COLOR_TYPE_RGBA, 8), 32, 32, COLORTYPE_ALPHA, rgba, fromRgba);
    PngSpec interlaced = spec(PNG_COLOR_TYPE_RGBA, 8);
    interlaced.interlaced = true;
    // Interlacing works in tiles of 8 x 8, and 13 x 11 leaves partial tiles at the right and
    // bottom edges.
    interlaced.width = 13;
    interlaced.height = 11;
    png("png RGBA interlaced", interlaced, 32, 32, COLORTYPE_ALPHA, rgba, fromRgba);

    for (int depth : {8, 4, 2, 1}) {
        PngSpec p = spec(PNG_COLOR_TYPE_PALETTE, depth);
        const int count = depth == 1 ? 2 : depth == 2 ? 4 : 16;
        p.palette.assign(kPalette, kPalette + count);
        png("png " + std::to_string(depth) + "-bit palette", p, depth, depth == 2 ? 4 : depth, COLORTYPE_PALETTE,
            Indices(count), PaletteColour());
    }
    PngSpec t = spec(PNG_COLOR_TYPE_PALETTE, 8);
    t.palette = kPaletteList;
    // Three alphas for sixteen colours: PNG lets the list stop early, and the entries after it are
    // opaque.
    t.trnsAlpha = {0, 128, 200};
    png("png palette with tRNS", t, 8, 32, COLORTYPE_ALPHA, Indices(16), [](uint64_t v) {
        Rgba c = FromRgb(kPalette[v]);
        c.a = v == 0 ? 0 : v == 1 ? 128 : v == 2 ? 200 : 255;
        return c;
    });

    auto grey = [](int x, int y) { return uint64_t((x * 40 + y * 13) & 255); };
    png("png grey", spec(PNG_COLOR_TYPE_GRAY, 8), 8, 8, COLORTYPE_PALETTE, grey, Grey);
    // Two bits spread over the full range in steps of 85: 0, 85, 170, 255.
    png("png 2-bit grey", spec(PNG_COLOR_TYPE_GRAY, 2), 2, 8, COLORTYPE_PALETTE, Indices(4),
        [](uint64_t v) { return Grey(v * 85); });
    png(
        "png grey with alpha", spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8), 16, 32, COLORTYPE_ALPHA,
        [](int x, int y) { return uint64_t((x * 40 + y * 13) & 255) << 8 | AlphaOf(x, y); },
        [](uint64_t v) {
            return Rgba{uint8_t(v >> 8), uint8_t(v >> 8), uint8_t(v >> 8), uint8_t(v)};
        });
    png(
        "png 16-bit grey", spec(PNG_COLOR_TYPE_GRAY, 16), 16, 8, COLORTYPE_PALETTE,
        [](int x, int y) { return uint64_t((x * 40 + y * 13) & 255) * 257; }, [](uint64_t v) { return Grey(v / 257); });
    // Multiplying by 257 repeats a byte in both halves of 16 bits, 0x28 becoming 0x2828, so
    // cutting down to the high byte gives back exactly the original. Each channel takes 16 bits,
    // with red on top.
    auto wide = [](uint64_t rgb) {
        return (rgb >> 16 & 255) * 257 << 32 | (rgb >> 8 & 255) * 257 << 16 | (rgb & 255) * 257;
    };
    png(
        "png 16-bit RGB", spec(PNG_COLOR_TYPE_RGB, 16), 48, 24, COLORTYPE_COLOR,
        [wide](int x, int y) { return wide(Rgb24(x, y)); },
        [](uint64_t v) {
            return Rgba{uint8_t(v >> 40), uint8_t(v >> 24), uint8_t(v >> 8), 255};
        });
    png(
        "png 16-bit RGBA", spec(PNG_COLOR_TYPE_RGBA, 16), 64, 32, COLORTYPE_ALPHA,
        [wide](int x, int y) { return wide(Rgb24(x, y)) << 16 | uint64_t(AlphaOf(x, y)) * 257; },
        [](uint64_t v) {
            return Rgba{uint8_t(v >> 56), uint8_t(v >> 40), uint8_t(v >> 24), uint8_t(v >> 8)};
        });

    PngSpec gk = spec(PNG_COLOR_TYPE_GRAY, 8);
    // A grey equal to the key becomes transparent but keeps its value, so 0x80 is expected as grey
    // 0x80 with alpha 0.
    gk.trnsGrey = 0x80;
    png(
        "png grey with a tRNS key", gk, 8, 32, COLORTYPE_ALPHA,
        [](int x, int y) { return uint64_t((x + y) % 2 ? 0x80 : 0x40); },
        [](uint64_t v) {
            return Rgba{uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v == 0x80 ? 0 : 255)};
        });
    PngSpec ck = spec(PNG_COLOR_TYPE_RGB, 8);
    ck.trnsRgb[0] = 0xFF, ck.trnsRgb[1] = 0, ck.trnsRgb[2] = 0xFF;
    // The two colours differ by one step of blue, so this fails if the key is matched only
    // roughly.
    png(
        "png RGB with a tRNS key", ck, 24, 32, COLORTYPE_ALPHA,
        [](int x, int y) { return uint64_t((x + y) % 2 ? 0xFF00FF : 0xFF00FE); },
        [](uint64_t v) {
            Rgba c = FromRgb(uint32_t(v));
            c.a = v == 0xFF00FF ? 0 : 255;
            return c;
        });
}

void AddJpegCases(std::vector<Case>& cases) {
    // Flat blocks aligned with the coder's, so the picture survives within a
    // small tolerance.
    const int w = 32, h = 16;
    // With a height of 16 this is just two flat squares, 0xC03020 on the left and 0x2060A0 on the
    // right. The grey picture changes every 8 pixels instead, the size of a JPEG transform block.
    auto colour = [](int x, int y) { return uint64_t(((x / 16 + y / 16) % 2) ? 0x2060A0 : 0xC03020); };
    auto grey = [](int x, int y) { return uint64_t(((x / 8) * 60 + (y / 8) * 30) & 255); };
    const Bytes rgbRows = PackRows(w, h, Pack(24, false, false, true), colour);
    cases.push_back({"jpeg colour", CXIMAGE_FORMAT_JPG, JpegFile(w, h, false, false, rgbRows), w, h, 24,
                     COLORTYPE_COLOR, colour, Rgb, 6});
    cases.push_back({"jpeg colour progressive", CXIMAGE_FORMAT_JPG, JpegFile(w, h, false, true, rgbRows), w, h, 24,
                     COLORTYPE_COLOR, colour, Rgb, 6});
    cases.push_back({"jpeg grey", CXIMAGE_FORMAT_JPG,
                     JpegFile(w, h, true, false, PackRows(w, h, Pack(8, false, false), grey)), w, h, 8,
                     COLORTYPE_PALETTE, grey, Grey, 3});
}

TEST(Decode, EveryVariantGivesTheFixturePixels) {
    std::vector<Case> cases;
    AddBmpCases(cases);
    AddTgaCases(cases);
    AddPngCases(cases);
    AddJpegCases(cases);
    for (const Case& c : cases) {
        // Names the case in any failure message; the checks do not stop the loop, so one run
        // reports every failing variant.
        SCOPED_TRACE(c.name);
        auto image = Decode(c.file, c.format);
        EXPECT_EQ(image->GetBpp(), c.bpp);
        EXPECT_EQ(ImageColorType(image.get()), c.colourType);
        ExpectPixels(*image, c.w, c.h, c.raw, c.colour, c.tolerance);
    }
}

TEST(Decode, PixelReadsOutsideOrWithoutAlpha) {
    TgaSpec s;
    s.width = 2, s.height = 2, s.depth = 32, s.descriptor = 8;
    // Four pixels in blue, green, red, alpha order. The descriptor sets no top-origin bit, so the
    // first two belong to the bottom row, and the reads below show that ImagePixel counts y from
    // there: (1, 0) is the second stored pixel.
    const Bytes pixels = {1, 2, 3, 0, 4, 5, 6, 10, 7, 8, 9, 20, 10, 11, 12, 30};
    auto image = Decode(TgaFile(s, pixels), CXIMAGE_FORMAT_TGA);
    RGBQUAD p = ImagePixel(image.get(), 1, 0, true);
    EXPECT_EQ(p.rgbBlue, 4);
    EXPECT_EQ(p.rgbRed, 6);
    EXPECT_EQ(p.rgbReserved, 10);
    EXPECT_EQ(ImagePixel(image.get(), 1, 0, false).rgbReserved, 255) << "alpha not asked for";
    // One step outside on each of the four sides. Alpha must be 0 as well, unlike an inside read
    // without alpha, which gives 255.
    for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) {
        p = ImagePixel(image.get(), x, y, true);
        EXPECT_EQ(p.rgbBlue | p.rgbGreen | p.rgbRed | p.rgbReserved, 0) << x << "," << y;
    }
    p = ImagePixel(nullptr, 0, 0, true);
    EXPECT_EQ(p.rgbBlue | p.rgbReserved, 0);
}

TEST(Decode, UnknownCodesAndEmptyInputGiveAnEmptyImage) {
    // A valid 1 x 1 picture, so a refusal below comes from the code or the length passed and not
    // from the bytes; the last check confirms it.
    const Bytes tga = TgaFile(TgaSpec{2, 1, 1, 24, 0, {}, 0, 24, {}}, {1, 2, 3});
    for (uint32_t code : {0u, 2u, 5u, 6u, 8u, 99u}) {
        auto image = Decode(tga, code);
        EXPECT_EQ(image->GetWidth(), 0u) << code;
        EXPECT_EQ(ImageColorType(image.get()), 0u) << code;
    }
    // Failure is reported by an image without size, not by a null pointer, and the caller owns
    // that image too.
    std::unique_ptr<CxImage> none(DecodeImage(nullptr, 10, CXIMAGE_FORMAT_TGA));
    EXPECT_EQ(none->GetWidth(), 0u);
    std::unique_ptr<CxImage> empty(DecodeImage(tga.data(), 0, CXIMAGE_FORMAT_TGA));
    EXPECT_EQ(empty->GetHeight(), 0u);
    EXPECT_EQ(Decode(tga, CXIMAGE_FORMAT_TGA)->GetWidth(), 1u) << "the same bytes do decode as TGA";
}

}  // namespace
}  // namespace qortest
