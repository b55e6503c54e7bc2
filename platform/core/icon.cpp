// LoadIconA and the .ico decoder behind it. An .ico file image holds a
// directory of entries; each entry is a PNG file or a BMP DIB without its
// file header, whose height counts the colour rows and then as many rows of
// a 1-bit AND mask. The colour rows go through the imaging kit's BMP decoder
// behind a file header made here; the alpha channel and the mask are read
// here.

#include "platform/core/icon.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/resources.h"
#include "platform/imaging/imaging.h"

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

uint32_t Argb(RGBQUAD p, uint8_t alpha) {
    return uint32_t(alpha) << 24 | uint32_t(p.rgbRed) << 16 | uint32_t(p.rgbGreen) << 8 | p.rgbBlue;
}

bool DecodePngEntry(const uint8_t* d, size_t n, HICON__* icon) {
    std::unique_ptr<CxImage> image(DecodeImage(d, uint32_t(n), CXIMAGE_FORMAT_PNG));
    const int w = int(image->GetWidth()), h = int(image->GetHeight());
    if (w == 0 || h == 0 || w > platform::kIconMaxSide || h > platform::kIconMaxSide) return false;
    icon->width = w;
    icon->height = h;
    icon->argb.resize(size_t(w) * h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const RGBQUAD p = ImagePixel(image.get(), x, h - 1 - row, true);
            icon->argb[size_t(row) * w + x] = Argb(p, p.rgbReserved);
        }
    return true;
}

bool DecodeDibEntry(const uint8_t* d, size_t n, HICON__* icon) {
    if (n < 40) return false;
    const uint32_t header = Le32(d);
    if (header < 40 || header > n) return false;
    const int64_t w = int32_t(Le32(d + 4)), fullHeight = int32_t(Le32(d + 8));
    const unsigned bpp = Le16(d + 14);
    const uint32_t compression = Le32(d + 16), colorsUsed = Le32(d + 32);
    // Entries are bottom-up and uncompressed; the height holds both halves.
    const int64_t h = fullHeight / 2;
    if (w <= 0 || w > platform::kIconMaxSide || h <= 0 || h > platform::kIconMaxSide || compression != 0)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    uint64_t palette = 0;
    if (bpp <= 8) {
        palette = uint64_t(1) << bpp;
        if (colorsUsed > 0 && colorsUsed < palette) palette = colorsUsed;
    }
    const uint64_t xorStart = header + 4 * palette;
    const uint64_t stride = (uint64_t(w) * bpp + 31) / 32 * 4;
    const uint64_t maskStride = (uint64_t(w) + 31) / 32 * 4;
    const uint64_t maskStart = xorStart + stride * uint64_t(h);
    if (maskStart + maskStride * uint64_t(h) > n) return false;

    // A BMP file of the colour half: file header, then the DIB up to the
    // mask with its height halved.
    std::vector<uint8_t> bmp(14 + maskStart);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(&bmp[2], uint32_t(bmp.size()));
    PutLe32(&bmp[10], uint32_t(14 + xorStart));
    std::memcpy(&bmp[14], d, size_t(maskStart));
    PutLe32(&bmp[14 + 8], uint32_t(h));
    std::unique_ptr<CxImage> image(DecodeImage(bmp.data(), uint32_t(bmp.size()), CXIMAGE_FORMAT_BMP));
    if (int64_t(image->GetWidth()) != w || int64_t(image->GetHeight()) != h) return false;

    const uint8_t* colour = d + xorStart;
    const uint8_t* mask = d + maskStart;
    // A 32-bit entry with its alpha all zero is an old-style one: its mask
    // decides, as for the shallower depths.
    bool useAlpha = false;
    if (bpp == 32)
        for (int64_t y = 0; y < h && !useAlpha; ++y)
            for (int64_t x = 0; x < w && !useAlpha; ++x) useAlpha = colour[y * stride + 4 * x + 3] != 0;
    icon->width = int(w);
    icon->height = int(h);
    icon->argb.resize(size_t(w * h));
    for (int64_t row = 0; row < h; ++row) {
        const int64_t y = h - 1 - row;  // rows are stored bottom-up
        for (int64_t x = 0; x < w; ++x) {
            const RGBQUAD p = ImagePixel(image.get(), int32_t(x), int32_t(y), false);
            uint8_t alpha;
            if (useAlpha) alpha = colour[y * stride + 4 * x + 3];
            else alpha = (mask[y * maskStride + x / 8] >> (7 - x % 8) & 1) ? 0 : 255;
            icon->argb[size_t(row * w + x)] = Argb(p, alpha);
        }
    }
    return true;
}

bool DecodeEntry(const uint8_t* d, size_t n, HICON__* icon) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 8 && std::memcmp(d, kPngSignature, 8) == 0) return DecodePngEntry(d, n, icon);
    return DecodeDibEntry(d, n, icon);
}

struct IconState {
    std::vector<std::unique_ptr<HICON__>> icons;  // every icon LoadIconA gave
};

IconState& Icons() {
    static IconState* state = new IconState;  // never destroyed, like the windows
    return *state;
}

}  // namespace

namespace platform {

bool DecodeIconFile(const uint8_t* data, size_t size, HICON__* icon) {
    if (!data || !icon || size < 6 || Le16(data) != 0 || Le16(data + 2) != 1) return false;
    const size_t count = Le16(data + 4);
    if (count == 0 || 6 + 16 * count > size) return false;
    struct Candidate {
        size_t index;
        uint32_t area, bpp;
    };
    std::vector<Candidate> order;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + 16 * i;
        const uint32_t w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        order.push_back(Candidate{i, w * h, Le16(e + 6)});
    }
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return a.area != b.area ? a.area > b.area : a.bpp > b.bpp;
    });
    for (const Candidate& c : order) {
        const uint8_t* e = data + 6 + 16 * c.index;
        const uint64_t bytes = Le32(e + 8), offset = Le32(e + 12);
        if (bytes == 0 || offset >= size || bytes > size - offset) continue;
        HICON__ decoded;
        if (!DecodeEntry(data + offset, size_t(bytes), &decoded)) continue;
        *icon = std::move(decoded);
        return true;
    }
    return false;
}

const HICON__* LiveIcon(HICON icon) {
    if (!icon) return nullptr;
    for (const auto& i : Icons().icons)
        if (i.get() == icon) return icon;
    return nullptr;
}

void ResetIcons() { Icons().icons.clear(); }

}  // namespace platform

// The program's icons are its RT_ICON resources; a name that is not a
// resource id, a missing resource and one that does not decode give no icon.
HICON LoadIconA(HINSTANCE, LPCSTR name) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id == 0 || id > 0xFFFF) return nullptr;
    const ProgramResource* resource = FindProgramResource(RT_ICON, int(id));
    if (!resource) return nullptr;
    auto icon = std::make_unique<HICON__>();
    if (!platform::DecodeIconFile(resource->data, resource->size, icon.get())) return nullptr;
    Icons().icons.push_back(std::move(icon));
    return Icons().icons.back().get();
}
