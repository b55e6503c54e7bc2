/*
 * Makes picture files in memory and checks what a decoder made of them. PackRows turns a function
 * of raw pixel values into file rows, which BmpFile and TgaFile wrap in hand-written headers;
 * PngFile and JpegFile pass ready rows to libpng and libjpeg. ExpectPixels compares a decoded
 * image with a raw function and a colour function, so one pair can describe both the file and the
 * expected result. Both libraries report errors by longjmp, so the objects that need destroying
 * live in the callers of WritePng and WriteJpeg.
 */
#include "tests/support/picture_files.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qortest {

// raw is asked with y counted from the top, whatever the order of the rows in the file. Depths
// below 8 must be 1, 2 or 4, so that the accumulator fills to exactly 8 bits, and each value must
// fit its depth, or it spills into its neighbour.
Bytes PackRows(int w, int h, const Packing& p, const RawFn& raw) {
    Bytes out;
    for (int r = 0; r < h; ++r) {
        const int y = p.bottomUp ? h - 1 - r : r;
        Bytes row;
        uint32_t acc = 0;
        int accBits = 0;
        for (int c = 0; c < w; ++c) {
            const uint64_t v = raw(p.rightToLeft ? w - 1 - c : c, y);
            if (p.bits < 8) {
                // The first pixel ends up in the high bits: at 4 bits, 0xA and then 0x5 give the
                // byte 0xA5.
                acc = acc << p.bits | uint32_t(v);
                accBits += p.bits;
                if (accBits == 8) {
                    row.push_back(uint8_t(acc));
                    acc = 0;
                    accBits = 0;
                }
            } else {
                const int n = p.bits / 8;
                // For 16 bits and v = 0x1234 this writes 34 12, or 12 34 when bigEndian is set.
                for (int i = 0; i < n; ++i) row.push_back(uint8_t(v >> 8 * (p.bigEndian ? n - 1 - i : i)));
            }
        }
        // A last byte that is only partly filled is moved up to the high bits: three 1-bit pixels
        // 1, 0, 1 give 0xA0.
        if (accBits) row.push_back(uint8_t(acc << (8 - accBits)));
        while (p.pad4 && row.size() % 4) row.push_back(0);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Rgba From555(uint64_t v, bool attributeAlpha) {
    // Repeats the top three bits below the five, so the full range is reached: 31 becomes 255, 16
    // becomes 132 and 0 stays 0.
    auto widen = [](uint64_t c) { return uint8_t(c << 3 | c >> 2); };
    return Rgba{widen(v >> 10 & 31), widen(v >> 5 & 31), widen(v & 31),
                uint8_t(!attributeAlpha || (v & 0x8000) ? 255 : 0)};
}

Bytes BmpFile(const BmpSpec& s, const Bytes& pixels) {
    Bytes info;
    // The 12-byte header has 16-bit sizes and no compression field, and its palette entries below
    // take three bytes instead of four.
    if (s.headerSize == 12) {
        Put32(info, 12);
        Put16(info, uint32_t(s.width));
        Put16(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, s.bpp);
    } else {
        Put32(info, s.headerSize);
        Put32(info, uint32_t(s.width));
        Put32(info, uint32_t(s.height));
        Put16(info, 1);
        Put16(info, s.bpp);
        Put32(info, s.compression);
        Put32(info, uint32_t(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, s.colorsUsed);
        Put32(info, 0);
        if (s.headerSize >= 52)
            for (int i = 0; i < 3; ++i) Put32(info, s.masks[i]);
        if (s.headerSize >= 56) Put32(info, s.masks[3]);
        // Brings the header to its declared size in both directions. The fields up to here fill 40
        // bytes, so a size of 16 keeps only those through the bit depth, while 124 adds zeros
        // after the masks.
        info.resize(s.headerSize, 0);
        // With a 40-byte header the masks are not part of it but follow it, so they are added
        // after the resize, which would cut them off.
        if (s.compression == 3 && s.headerSize == 40)
            for (int i = 0; i < 3; ++i) Put32(info, s.masks[i]);
    }
    // Entries are 0xRRGGBB and are stored blue first.
    for (uint32_t c : s.palette) {
        info.push_back(uint8_t(c));
        info.push_back(uint8_t(c >> 8));
        info.push_back(uint8_t(c >> 16));
        if (s.headerSize != 12) info.push_back(0);
    }
    // The pixels start after the 14-byte file header, the info header, any masks and the palette:
    // with 40 bytes and two colours, at 14 + 40 + 8 = 62.
    const uint32_t offset = uint32_t(14 + info.size());
    Bytes file = {'B', 'M'};
    Put32(file, offset + uint32_t(pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Writes the 18-byte header, the id, the colour map and then the pixels as given; they must
// already be packed, and compressed if the type says so. The id's length is stored in one byte, so
// it may have at most 255 characters.
Bytes TgaFile(const TgaSpec& s, const Bytes& pixels) {
    Bytes file = {uint8_t(s.id.size()), uint8_t(s.map.empty() ? 0 : 1), s.type};
    Put16(file, s.mapFirst);
    Put16(file, uint32_t(s.map.size()));
    file.push_back(s.map.empty() ? 0 : s.mapBits);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, s.width);
    Put16(file, s.height);
    file.push_back(s.depth);
    file.push_back(s.descriptor);
    file.insert(file.end(), s.id.begin(), s.id.end());
    for (uint32_t c : s.map) {
        // A 16-bit entry is written as it stands; wider ones are 0xAARRGGBB, stored blue first,
        // with alpha only at 32 bits.
        if (s.mapBits == 16) {
            Put16(file, c);
            continue;
        }
        file.push_back(uint8_t(c));
        file.push_back(uint8_t(c >> 8));
        file.push_back(uint8_t(c >> 16));
        if (s.mapBits == 32) file.push_back(uint8_t(c >> 24));
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// bits should be 24 or 32, since the pixel value is laid out with one byte per channel.
Bytes MakeTga(int w, int h, int bits, const PixelFn& pixel) {
    TgaSpec spec;
    spec.width = uint16_t(w);
    spec.height = uint16_t(h);
    spec.depth = uint8_t(bits);
    // The low four bits of the descriptor give the number of alpha bits; the origin bits stay
    // clear, which means that the bottom row comes first.
    spec.descriptor = bits == 32 ? 8 : 0;
    Packing packing;
    packing.bits = bits;
    // TGA rows have no padding: three pixels of 24 bits take 9 bytes, not 12.
    packing.pad4 = false;
    return TgaFile(spec, PackRows(w, h, packing, [&](int x, int y) {
        const Rgba p = pixel(x, y);
        return uint64_t(p.b) | uint64_t(p.g) << 8 | uint64_t(p.r) << 16 | uint64_t(bits == 32 ? p.a : 0) << 24;
    }));
}

// Packs whole pixels of the given byte size into run and raw packets of at most 128 pixels. The
// input is treated as one flat list, so a packet may cross from one row into the next. The pixels
// A A B become 81 A, 00 B.
Bytes TgaRle(const Bytes& pixels, int bytes) {
    const size_t n = pixels.size() / bytes;
    auto same = [&](size_t a, size_t b) { return memcmp(&pixels[a * bytes], &pixels[b * bytes], bytes) == 0; };
    Bytes out;
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | (run - 1)));
            out.insert(out.end(), &pixels[i * bytes], &pixels[i * bytes] + bytes);
            i += run;
            continue;
        }
        // Raw pixels are collected until the next two are equal, which leaves that pair to a run
        // packet: A B B gives 00 A, 81 B. The pixel at i is known to differ from its successor or
        // to be the last, so count is at least 1 and count - 1 cannot wrap.
        size_t count = 0;
        while (i + count < n && count < 128 && (i + count + 1 >= n || !same(i + count, i + count + 1))) ++count;
        out.push_back(uint8_t(count - 1));
        out.insert(out.end(), &pixels[i * bytes], &pixels[(i + count) * bytes]);
        i += count;
    }
    return out;
}

namespace {

void AppendToBytes(png_structp png, png_bytep data, size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}

// The vectors come from the caller because a longjmp past locals with destructors is undefined
// behaviour in C++.
bool WritePng(png_structp png, png_infop info, const PngSpec& s, const Bytes& rows, Bytes& out,
              std::vector<png_bytep>& pointers, std::vector<png_color>& palette) {
    // Has to precede the calls below: libpng's error handler jumps back here, and the function
    // then returns false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, AppendToBytes, NoFlush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    for (uint32_t c : s.palette) palette.push_back(png_color{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 key{};
    if (!s.trnsAlpha.empty()) png_set_tRNS(png, info, s.trnsAlpha.data(), int(s.trnsAlpha.size()), nullptr);
    // 0 is a valid transparent value, so a negative one means that there is no key; the same goes
    // for the first RGB component.
    if (s.trnsGrey >= 0) {
        key.gray = png_uint_16(s.trnsGrey);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (s.trnsRgb[0] >= 0) {
        key.red = png_uint_16(s.trnsRgb[0]);
        key.green = png_uint_16(s.trnsRgb[1]);
        key.blue = png_uint_16(s.trnsRgb[2]);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (s.interlaced) png_set_interlace_handling(png);
    // The row length is derived from the data, so rows must hold exactly height rows of equal
    // length, and height must not be 0.
    const size_t rowBytes = rows.size() / s.height;
    for (int y = 0; y < s.height; ++y) pointers.push_back(const_cast<png_bytep>(&rows[y * rowBytes]));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    return true;
}

// base has to stay the first member: libjpeg hands back a pointer to it, which JpegFail casts to
// the whole struct.
struct JpegErrors {
    jpeg_error_mgr base;
    jmp_buf jump;
};
// Takes the place of libjpeg's default handler, which would end the process. An error_exit must
// not return, hence the jump.
void JpegFail(j_common_ptr codec) { longjmp(reinterpret_cast<JpegErrors*>(codec->err)->jump, 1); }

// buffer and size belong to the caller, which can still free the memory after a jump.
bool WriteJpeg(jpeg_compress_struct& c, JpegErrors& err, int w, int h, bool grey, bool progressive, const Bytes& rows,
               int quality, bool arithmetic, unsigned char** buffer, unsigned long* size) {
    if (setjmp(err.jump)) return false;
    jpeg_mem_dest(&c, buffer, size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite the other settings, so the colour space
    // is set before this call and quality, sampling, progression and arithmetic coding after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // Full-size chroma, so flat blocks keep their colours up to the edges.
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&c);
    c.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    const size_t rowBytes = size_t(w) * c.input_components;
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rows[c.next_scanline * rowBytes]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    return true;
}

}  // namespace

Bytes PngFile(const PngSpec& s, const Bytes& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    std::vector<png_bytep> pointers;
    std::vector<png_color> palette;
    // The write struct is destroyed on success and on failure alike. A failure is recorded without
    // stopping the test, which then gets an empty file.
    const bool ok = WritePng(png, info, s, rows, out, pointers, palette);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(ok) << "libpng could not write the fixture";
    return ok ? out : Bytes();
}

Bytes JpegFile(int w, int h, bool grey, bool progressive, const Bytes& rows, int quality, bool arithmetic) {
    jpeg_compress_struct c;
    JpegErrors err;
    c.err = jpeg_std_error(&err.base);
    // jpeg_std_error fills in every handler, so the replacement has to come after it.
    err.base.error_exit = JpegFail;
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = WriteJpeg(c, err, w, h, grey, progressive, rows, quality, arithmetic, &buffer, &size);
    jpeg_destroy_compress(&c);
    Bytes out;
    // Copied before the free below. libjpeg allocates the buffer with malloc, so it goes back
    // through free, which also accepts the null left by an early failure.
    if (ok) out.assign(buffer, buffer + size);
    free(buffer);
    EXPECT_TRUE(ok) << "libjpeg could not write the fixture";
    return out;
}

// The tolerance, meant for lossy formats, covers the three colours only; alpha must match exactly.
// A wrong size ends the check before a pixel is read.
void ExpectPixels(const CxImage& image, int w, int h, const RawFn& raw, const ColourFn& colour, int tolerance) {
    ASSERT_EQ(image.GetWidth(), uint32_t(w));
    ASSERT_EQ(image.GetHeight(), uint32_t(h));
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba e = colour(raw(x, y));
            // ImagePixel counts rows from the bottom: with h = 4, the top row y = 0 is read at 3.
            const RGBQUAD p = ImagePixel(&image, x, h - 1 - y, true);
            if (abs(p.rgbRed - e.r) > tolerance || abs(p.rgbGreen - e.g) > tolerance ||
                abs(p.rgbBlue - e.b) > tolerance || p.rgbReserved != e.a) {
                // Reports the first four wrong pixels only, so a wholly wrong picture does not
                // flood the log.
                if (bad++ < 4)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << " from the top): got rgba " << int(p.rgbRed) << ","
                                  << int(p.rgbGreen) << "," << int(p.rgbBlue) << "," << int(p.rgbReserved) << " want "
                                  << int(e.r) << "," << int(e.g) << "," << int(e.b) << "," << int(e.a);
            }
        }
}

}  // namespace qortest
