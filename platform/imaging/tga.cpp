// TGA files: colour-mapped (types 1 and 9), true colour (2 and 10) and grey
// (3 and 11), raw or run-length coded, 8, 15, 16, 24 and 32 bits, any of the
// four origins. 32-bit pixels carry alpha; 16-bit pixels carry it in their
// top bit when the descriptor gives the image attribute bits. Written as
// uncompressed type 2, bottom-left origin, 32 bits with 8 alpha bits (24
// bits for an image without alpha).

#include <vector>

#include "platform/imaging/codecs.h"

namespace imaging {
namespace {

enum : uint8_t { kColourMapped = 1, kTrueColour = 2, kGrey = 3, kRunLength = 8 };

// A run-length packet of 1 + pixel size bytes codes at most 128 pixels.
constexpr uint64_t kRlePixelsPerByte = 128;

// A 15/16-bit pixel: 5 bits per channel, alpha in bit 15 when it has any.
RGBQUAD From16(uint32_t v, bool alpha) {
    return RGBQUAD{ExpandBits(v & 31, 5), ExpandBits(v >> 5 & 31, 5), ExpandBits(v >> 10 & 31, 5),
                   uint8_t(!alpha || (v & 0x8000) ? 255 : 0)};
}

// A true-colour pixel or colour-map entry of `bytes` bytes.
RGBQUAD FromTrueColour(const uint8_t* p, unsigned bytes, bool alpha) {
    switch (bytes) {
        case 2: return From16(Le16(p), alpha);
        case 3: return RGBQUAD{p[0], p[1], p[2], 255};
        default: return RGBQUAD{p[0], p[1], p[2], alpha ? p[3] : uint8_t(255)};
    }
}

}  // namespace

bool DecodeTga(CxImage& image, const uint8_t* d, size_t n) {
    if (n < 18) return false;
    const unsigned idLength = d[0], mapType = d[1], type = d[2];
    const unsigned mapFirst = Le16(d + 3), mapLength = Le16(d + 5), mapBits = d[7];
    const uint32_t w = Le16(d + 12), h = Le16(d + 14);
    const unsigned depth = d[16], descriptor = d[17];
    const unsigned base = type & ~unsigned(kRunLength);
    const bool rle = (type & kRunLength) != 0;
    const bool attributeBits = (descriptor & 15) != 0;
    if (base != kColourMapped && base != kTrueColour && base != kGrey) return false;
    if (type > 11 || mapType > 1 || (base == kColourMapped && mapType != 1)) return false;
    if (w == 0 || h == 0 || w > kImageMaxSide || h > kImageMaxSide) return false;

    size_t pos = 18 + idLength;
    std::vector<RGBQUAD> map;
    bool mapAlpha = false;
    if (mapType == 1) {
        const unsigned entryBytes = (mapBits + 7) / 8;
        if (base == kColourMapped && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
        if (pos > n || (n - pos) / (entryBytes ? entryBytes : 1) < mapLength) return false;
        if (base == kColourMapped) {
            mapAlpha = mapBits == 32 || (mapBits == 16 && attributeBits);
            for (unsigned i = 0; i < mapLength; ++i)
                map.push_back(FromTrueColour(d + pos + i * entryBytes, entryBytes, mapAlpha));
        }
        pos += size_t(mapLength) * entryBytes;
    }
    if (pos >= n) return false;

    bool alpha;
    switch (base) {
        case kColourMapped:
            if (depth != 8 && depth != 16) return false;
            alpha = mapAlpha;
            break;
        case kTrueColour:
            if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
            alpha = depth == 32 || (depth == 16 && attributeBits);
            break;
        default:
            if (depth != 8) return false;
            alpha = false;
            break;
    }
    const unsigned bytes = (depth + 7) / 8;
    const uint64_t total = uint64_t(w) * h;
    const uint8_t* p = d + pos;
    const uint8_t* end = d + n;
    if (rle ? total > uint64_t(end - p) * kRlePixelsPerByte : total * bytes > uint64_t(end - p)) return false;
    if (!AllocateImage(image, w, h)) return false;
    image.bpp = depth == 15 ? 16 : depth;
    image.hasAlpha = alpha;
    image.colorType = alpha ? COLORTYPE_ALPHA : base == kTrueColour ? COLORTYPE_COLOR : COLORTYPE_PALETTE;

    const RGBQUAD black{0, 0, 0, 255};
    auto convert = [&](const uint8_t* px) -> RGBQUAD {
        if (base == kGrey) return RGBQUAD{px[0], px[0], px[0], 255};
        if (base == kTrueColour) return FromTrueColour(px, bytes, alpha);
        const unsigned index = bytes == 1 ? px[0] : Le16(px);
        return index >= mapFirst && index - mapFirst < map.size() ? map[index - mapFirst] : black;
    };
    // Pixels come row after row from the origin's corner; descriptor bit 4
    // runs the rows right to left, bit 5 puts the first row at the top.
    const bool rightToLeft = (descriptor & 0x10) != 0, topDown = (descriptor & 0x20) != 0;
    uint32_t col = 0, row = 0;
    RGBQUAD* line = &PixelAt(image, 0, topDown ? h - 1 : 0);
    auto store = [&](RGBQUAD px) {
        line[rightToLeft ? w - 1 - col : col] = px;
        if (++col == w && ++row < h) {
            col = 0;
            line = &PixelAt(image, 0, topDown ? h - 1 - row : row);
        }
    };
    for (uint64_t i = 0; i < total;) {
        if (!rle) {
            store(convert(p));
            p += bytes;
            ++i;
            continue;
        }
        if (p == end) return false;
        const unsigned header = *p++;
        uint64_t count = (header & 127) + 1;
        if (count > total - i) count = total - i;  // a packet running past the picture's end stops there
        i += count;
        if (header & 128) {
            if (uint64_t(end - p) < bytes) return false;
            const RGBQUAD px = convert(p);
            p += bytes;
            while (count--) store(px);
        } else {
            if (uint64_t(end - p) < count * bytes) return false;
            for (; count > 0; --count, p += bytes) store(convert(p));
        }
    }
    return true;
}

bool EncodeTga(const CxImage& image, FILE* file) {
    const bool alpha = image.hasAlpha;
    uint8_t head[18] = {0, 0, kTrueColour};
    PutLe16(head + 12, image.width);
    PutLe16(head + 14, image.height);
    head[16] = alpha ? 32 : 24;
    head[17] = alpha ? 8 : 0;  // bottom-left origin
    if (!WriteAll(file, head, sizeof head)) return false;
    if (alpha) return WriteAll(file, image.pixels.data(), image.pixels.size() * sizeof(RGBQUAD));
    std::vector<uint8_t> row(size_t(image.width) * 3);
    for (uint32_t y = 0; y < image.height; ++y) {
        ToBgrRow(&image.pixels[size_t(y) * image.width], image.width, row.data());
        if (!WriteAll(file, row.data(), row.size())) return false;
    }
    return true;
}

}  // namespace imaging
