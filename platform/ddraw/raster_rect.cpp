// The rasterizer's aligned rectangles (see raster_rect.h), its fills and
// its raw pixel conversions.

#include "platform/ddraw/raster_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/ddraw/raster_fixed.h"

namespace raster {
namespace detail {

bool DrawAlignedRectangle(const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* first,
                          const Vertex* second) {
    const Texture* tex = pipe.texture;
    if (tex && pipe.linear) return false;
    if (!loops.mod || !target.bits || target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return false;
    const Vertex* v[6] = {first, first + 1, first + 2, second, second + 1, second + 2};
    const uint32_t color = first[0].color;
    // Snapped positions, as the triangles' set-up snaps them (to nearest,
    // halves to even: the conversion's rounding in the default mode), well
    // inside the guard band; a NaN fails the comparisons. x and y side by
    // side, the checks gathered into one test.
    const Pair lo = {-kGuard * kSub, -kGuard * kSub};
    const Pair hi = {(target.width + kGuard) * kSub, (target.height + kGuard) * kSub};
    Mask inside = {-1, -1};
    uint32_t otherColour = 0;
    int64_t X[6], Y[6];
    for (int i = 0; i < 6; ++i) {
        const Pair p = Pair{v[i]->x, v[i]->y} * double(kSub);
        inside &= (p >= lo) & (p <= hi);
        otherColour |= v[i]->color ^ color;
        X[i] = RoundToEven(p[0]), Y[i] = RoundToEven(p[1]);
    }
    if (!inside[0] || !inside[1] || otherColour) return false;
    int64_t x0 = X[0], x1 = X[0], y0 = Y[0], y1 = Y[0];
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, X[i]), x1 = std::max(x1, X[i]);
        y0 = std::min(y0, Y[i]), y1 = std::max(y1, Y[i]);
    }
    if (x0 == x1 || y0 == y1) return false;
    // Every vertex on a corner (0 top left, 1 top right, 2 bottom left, 3
    // bottom right); each triangle on three different corners, the two
    // sharing two opposite ones. (The tests are gathered without branches:
    // their outcomes are known only at the end.)
    unsigned corners[2] = {0, 0};
    bool off = false;
    for (int i = 0; i < 6; ++i) {
        const bool right = X[i] == x1, bottom = Y[i] == y1;
        off |= (!right & (X[i] != x0)) | (!bottom & (Y[i] != y0));
        corners[i / 3] |= 1u << (unsigned(right) + 2 * unsigned(bottom));
    }
    if (off) return false;
    const unsigned shared = corners[0] & corners[1];
    constexpr unsigned kThreeOfFour = (1u << 7) | (1u << 11) | (1u << 13) | (1u << 14);
    if (!((kThreeOfFour >> corners[0]) & (kThreeOfFour >> corners[1]) & 1) || (shared != 9 && shared != 6))
        return false;

    // Pixel centres from the left and top edges on, short of the right and
    // bottom ones, inside the clip rectangle.
    const int64_t px0 = std::max<int64_t>(CeilSub(x0), target.clipX0);
    const int64_t px1 = std::min<int64_t>(CeilSub(x1) - 1, target.clipX1 - 1);
    const int64_t py0 = std::max<int64_t>(CeilSub(y0), target.clipY0);
    const int64_t py1 = std::min<int64_t>(CeilSub(y1) - 1, target.clipY1 - 1);
    if (px0 > px1 || py0 > py1) return true;

    int64_t tx = 0, ty = 0, du = 1, dv = 1;  // texel of (px0, py0) and the steps
    if (tex) {
        // Each triangle's planes of texel coordinates (u and v side by
        // side), from its snapped corners: their value at the first pixel
        // and their steps across the rectangle, whose distance from the
        // texel centres' (the rectangle's steps are whole texels) bounds
        // how far the planes stray anywhere inside.
        const Pair size = {double(tex->width), double(tex->height)};
        const double width = double(px1 - px0), height = double(py1 - py0);
        Pair start[2], ax[2], ay[2];
        for (int t = 0; t < 2; ++t) {
            const Vertex* const* c = v + 3 * t;
            const int64_t* xs = X + 3 * t;
            const int64_t* ys = Y + 3 * t;
            const double dx1 = double(xs[1] - xs[0]) / kSub, dy1 = double(ys[1] - ys[0]) / kSub;
            const double dx2 = double(xs[2] - xs[0]) / kSub, dy2 = double(ys[2] - ys[0]) / kSub;
            const double inv = 1.0 / (dx1 * dy2 - dx2 * dy1);
            const Pair a0 = Pair{c[0]->u, c[0]->v} * size;
            const Pair d1 = Pair{c[1]->u, c[1]->v} * size - a0, d2 = Pair{c[2]->u, c[2]->v} * size - a0;
            ax[t] = (d1 * dy2 - d2 * dy1) * inv, ay[t] = (d2 * dx1 - d1 * dx2) * inv;
            start[t] = a0 + ax[t] * (double(px0) - double(xs[0]) / kSub) + ay[t] * (double(py0) - double(ys[0]) / kSub);
        }
        const double u = start[0][0], vv = start[0][1];
        if (!(std::fabs(u) < 1e9) || !(std::fabs(vv) < 1e9)) return false;
        tx = FloorToInt(u), ty = FloorToInt(vv);
        du = ax[0][0] >= 0 ? 1 : -1, dv = ay[0][1] >= 0 ? 1 : -1;
        const Pair centre = {tx + 0.5, ty + 0.5}, stepX = {double(du), 0}, stepY = {0, double(dv)};
        auto magnitude = [](Pair a) { return Pair(Mask(a) & Mask{INT64_MAX, INT64_MAX}); };  // the sign bits cleared
        Mask near = {-1, -1};  // |plane - texel centre| <= 1/4 everywhere (false for a NaN)
        for (int t = 0; t < 2; ++t)
            near &= magnitude(start[t] - centre) + magnitude(ax[t] - stepX) * width + magnitude(ay[t] - stepY) * height <= 0.25;
        if (!near[0] || !near[1]) return false;
        const int64_t txEnd = tx + du * (px1 - px0), tyEnd = ty + dv * (py1 - py0);
        if (std::min(tx, txEnd) < 0 || std::max(tx, txEnd) >= tex->width || std::min(ty, tyEnd) < 0 ||
            std::max(ty, tyEnd) >= tex->height)
            return false;
    }

    const Combiner combine = color == 0xFFFFFFFFu ? loops.plain : loops.mod;
    const uint32_t sf = pipe.srcBlend, df = pipe.dstBlend;
    const int n = static_cast<int>(px1 - px0 + 1), left = static_cast<int>(px0);
    uint32_t buffer[kChunk];
    if (!tex) std::fill(buffer, buffer + kChunk, 0xFFFFFFFFu);
    for (int64_t y = py0; y <= py1; ++y) {
        uint8_t* row = target.bits + static_cast<size_t>(y) * target.pitch;
        const uint32_t* texels = tex ? tex->texels + static_cast<size_t>(ty + dv * (y - py0)) * tex->stride + tx : nullptr;
        if (tex && du > 0) {  // straight from the texel row
            combine(row, left, n, texels, color, sf, df);
            continue;
        }
        for (int x = 0; x < n; x += kChunk) {  // flipped rows through a buffer
            const int m = std::min(kChunk, n - x);
            if (tex) loops.reverse(texels - x, m, buffer);
            combine(row, left + x, m, buffer, color, sf, df);
        }
    }
    return true;
}

}  // namespace detail

uint32_t PackArgb(PixelLayout layout, uint32_t argb) {
    switch (layout) {
        case PixelLayout::RGB565: return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
        case PixelLayout::RGB555: return ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) | ((argb >> 3) & 0x001F);
        case PixelLayout::ARGB4444:
            return ((argb >> 16) & 0xF000) | ((argb >> 12) & 0x0F00) | ((argb >> 8) & 0x00F0) | ((argb >> 4) & 0x000F);
        case PixelLayout::XRGB8888: return argb & 0x00FFFFFFu;
        case PixelLayout::ARGB8888: return argb;
        default: return 0;
    }
}

uint32_t UnpackRaw(PixelLayout layout, uint32_t p) {
    switch (layout) {
        case PixelLayout::RGB565:
            return 0xFF000000u | ((p >> 11 & 31) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
        case PixelLayout::RGB555:
            return 0xFF000000u | (((p >> 10) & 31) << 19) | (((p >> 5) & 31) << 11) | ((p & 31) << 3);
        case PixelLayout::ARGB4444:
            return (((p >> 12) & 15) * 17) << 24 | (((p >> 8) & 15) * 17) << 16 | (((p >> 4) & 15) * 17) << 8 |
                   ((p & 15) * 17);
        case PixelLayout::XRGB8888: return 0xFF000000u | p;
        case PixelLayout::ARGB8888: return p;
        default: return 0;
    }
}

void FillRaw(const Target& t, int x0, int y0, int x1, int y1, uint32_t raw) {
    x0 = std::max(x0, t.clipX0);
    y0 = std::max(y0, t.clipY0);
    x1 = std::min(x1, t.clipX1);
    y1 = std::min(y1, t.clipY1);
    if (x0 >= x1 || y0 >= y1 || !t.bits) return;
    const int bpp = BytesPerPixel(t.layout);
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = t.bits + static_cast<size_t>(y) * t.pitch;
        if (bpp == 2) {
            std::fill(reinterpret_cast<uint16_t*>(row) + x0, reinterpret_cast<uint16_t*>(row) + x1,
                      static_cast<uint16_t>(raw));
        } else if (bpp == 4) {
            std::fill(reinterpret_cast<uint32_t*>(row) + x0, reinterpret_cast<uint32_t*>(row) + x1, raw);
        }
    }
}

}  // namespace raster
