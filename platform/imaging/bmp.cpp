// BMP files: the Windows bitmap in its core (12-byte) and info (40, 52, 56,
// 108, 124-byte) header forms; 1, 4 and 8-bit palettes, 16-bit 5-5-5 and bit
// fields, 24 and 32 bits, bottom-up and top-down, RLE8 and RLE4. Written as
// 24-bit bottom-up BI_RGB.

#include <algorithm>
#include <vector>

#include "platform/imaging/codecs.h"

namespace imaging {
namespace {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// An RLE picture codes at most 255 pixels in a two-byte run; deltas and an
// early end can skip more, but a picture larger than this many pixels per
// byte of its data is taken for a damaged header.
constexpr uint64_t kRlePixelsPerByte = 128;

// One colour channel of a 16 or 32-bit pixel, by its mask.
struct Channel {
    unsigned shift = 0, bits = 0;
    explicit Channel(uint32_t mask = 0) {
        if (mask == 0) return;
        while (!(mask >> shift & 1)) ++shift;
        while (shift + bits < 32 && (mask >> (shift + bits) & 1)) ++bits;
    }
    uint8_t Get(uint32_t pixel) const {
        if (bits == 0) return 0;
        uint32_t value = uint32_t((uint64_t(pixel) >> shift) & ((uint64_t(1) << bits) - 1));
        return ExpandBits(value, bits);
    }
};

// Decodes an RLE8 or RLE4 stream into palette colours. Pixels the stream
// skips keep palette colour 0. False when the data ends before the picture.
bool DecodeRle(CxImage& image, const uint8_t* p, const uint8_t* end, bool four, const std::vector<RGBQUAD>& palette) {
    const uint64_t w = image.width, h = image.height;
    const RGBQUAD black{0, 0, 0, 255};
    auto colour = [&](unsigned index) { return index < palette.size() ? palette[index] : black; };
    std::fill(image.pixels.begin(), image.pixels.end(), colour(0));
    uint64_t x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (x < w && y < h) PixelAt(image, uint32_t(x), uint32_t(y)) = colour(index);
        ++x;
    };
    while (y < h) {
        if (end - p < 2) return false;
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // Pixels past the row's end are dropped.
            for (unsigned i = 0; i < count && x < w; ++i) put(four ? (i & 1 ? value & 15 : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2) return false;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (size_t(end - p) < bytes) return false;
            for (unsigned i = 0; i < value; ++i) put(four ? (i & 1 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            p += std::min(size_t(end - p), bytes + (bytes & 1));
        }
    }
    return true;
}

}  // namespace

bool DecodeBmp(CxImage& image, const uint8_t* d, size_t n) {
    if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t offBits = Le32(d + 10);
    const uint32_t header = Le32(d + 14);
    if (header > n - 14) return false;
    const uint8_t* h0 = d + 14;
    int64_t width, height;
    unsigned bpp;
    uint32_t compression = kRgb, colorsUsed = 0, masks[4] = {0, 0, 0, 0};
    size_t paletteEntry;
    if (header == 12) {
        width = Le16(h0 + 4);
        height = Le16(h0 + 6);
        bpp = Le16(h0 + 10);
        paletteEntry = 3;
    } else if (header >= 40) {
        width = int32_t(Le32(h0 + 4));
        height = int32_t(Le32(h0 + 8));
        bpp = Le16(h0 + 14);
        compression = Le32(h0 + 16);
        colorsUsed = Le32(h0 + 32);
        paletteEntry = 4;
        if (header >= 52)
            for (int i = 0; i < 3; ++i) masks[i] = Le32(h0 + 40 + 4 * i);
        if (header >= 56) masks[3] = Le32(h0 + 52);
    } else {
        return false;
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kImageMaxSide || height > kImageMaxSide) return false;

    size_t pos = 14 + header;
    if ((compression == kBitFields || compression == kAlphaBitFields) && header == 40) {
        const size_t count = compression == kAlphaBitFields ? 4 : 3;
        if (n - pos < count * 4) return false;
        for (size_t i = 0; i < count; ++i) masks[i] = Le32(d + pos + 4 * i);
        pos += count * 4;
    }
    switch (compression) {
        case kRgb:
            if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
            // Plain 16 and 32-bit pixels have fixed channels; of the mask
            // fields only a later header's alpha mask counts, for 32 bits.
            if (bpp == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
            if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
            break;
        case kRle8:
        case kRle4:
            if (bpp != (compression == kRle8 ? 8u : 4u) || topDown) return false;
            break;
        case kBitFields:
        case kAlphaBitFields:
            if (bpp != 16 && bpp != 32) return false;
            if ((masks[0] | masks[1] | masks[2]) == 0) return false;
            break;
        default: return false;
    }

    // The palette lies between the header and the pixels; the pixel offset,
    // when it is sound, bounds it and places the pixels.
    std::vector<RGBQUAD> palette;
    size_t dataStart = pos;
    const bool offsetSound = offBits >= pos && offBits < n;
    if (bpp <= 8) {
        size_t count = size_t(1) << bpp;
        if (colorsUsed > 0 && colorsUsed < count) count = colorsUsed;
        if (offsetSound) count = std::min(count, (offBits - pos) / paletteEntry);
        if ((n - pos) / paletteEntry < count) return false;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = d + pos + i * paletteEntry;
            palette.push_back(RGBQUAD{e[0], e[1], e[2], 255});
        }
        dataStart = pos + count * paletteEntry;
    }
    if (offsetSound) dataStart = offBits;
    if (dataStart >= n) return false;
    const uint8_t* data = d + dataStart;
    const size_t available = n - dataStart;

    const uint64_t w = uint64_t(width), h = uint64_t(height);
    const uint64_t rowBits = w * bpp;
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    const bool rle = compression == kRle8 || compression == kRle4;
    if (rle) {
        if (w * h > available * kRlePixelsPerByte) return false;
    } else if (stride * (h - 1) + (rowBits + 7) / 8 > available) {
        return false;
    }
    if (!AllocateImage(image, w, h)) return false;
    image.bpp = bpp;
    image.hasAlpha = bpp >= 16 && masks[3] != 0;
    image.colorType = bpp <= 8 ? COLORTYPE_PALETTE : image.hasAlpha ? COLORTYPE_ALPHA : COLORTYPE_COLOR;
    if (rle) return DecodeRle(image, data, data + available, compression == kRle4, palette);

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const RGBQUAD black{0, 0, 0, 255};
    for (uint64_t row = 0; row < h; ++row) {
        const uint8_t* src = data + row * stride;
        RGBQUAD* dst = &PixelAt(image, 0, uint32_t(topDown ? h - 1 - row : row));
        if (bpp <= 8) {
            const unsigned perByte = 8 / bpp, mask = (1u << bpp) - 1;
            for (uint64_t x = 0; x < w; ++x) {
                const unsigned index = src[x / perByte] >> (8 - bpp * (1 + x % perByte)) & mask;
                dst[x] = index < palette.size() ? palette[index] : black;
            }
        } else if (bpp == 24) {
            for (uint64_t x = 0; x < w; ++x, src += 3) dst[x] = RGBQUAD{src[0], src[1], src[2], 255};
        } else {
            for (uint64_t x = 0; x < w; ++x) {
                const uint32_t v = bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
                dst[x] = RGBQUAD{blue.Get(v), green.Get(v), red.Get(v), image.hasAlpha ? alpha.Get(v) : uint8_t(255)};
            }
        }
    }
    return true;
}

bool EncodeBmp(const CxImage& image, FILE* file) {
    const uint32_t w = image.width, h = image.height;
    const uint32_t stride = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = stride * h;
    uint8_t head[54] = {'B', 'M'};
    PutLe32(head + 2, 54 + dataSize);
    PutLe32(head + 10, 54);
    PutLe32(head + 14, 40);
    PutLe32(head + 18, w);
    PutLe32(head + 22, h);
    PutLe16(head + 26, 1);
    PutLe16(head + 28, 24);
    PutLe32(head + 34, dataSize);
    PutLe32(head + 38, 2835);  // 72 dots per inch
    PutLe32(head + 42, 2835);
    if (!WriteAll(file, head, sizeof head)) return false;
    std::vector<uint8_t> row(stride, 0);
    for (uint32_t y = 0; y < h; ++y) {
        ToBgrRow(&image.pixels[size_t(y) * image.width], image.width, row.data());
        if (!WriteAll(file, row.data(), stride)) return false;
    }
    return true;
}

}  // namespace imaging
