// The rasterizer alone: fill rule, sampling and addressing, and geometry
// that is huge, turned or not a number.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ddraw/raster.h"

namespace {

// Draws shapes into small 16-bit canvases and checks the raw pixels that come back. Canvas owns
// the buffer its Target points into, clears the visible columns to 0 and keeps eight guard columns
// after each row. Vertices are white, so an untextured hit reads 0xFFFF against that background.
struct Canvas {
    explicit Canvas(int w = 64, int h = 64) : pixels(size_t(w + 8) * h, 0xABCD) {
        t.bits = reinterpret_cast<uint8_t*>(pixels.data());
        t.pitch = (w + 8) * 2;  // padding columns must stay untouched
        t.width = w, t.height = h, t.layout = PixelLayout::RGB565;
        t.clipX1 = w, t.clipY1 = h;
        raster::FillRaw(t, 0, 0, w, h, 0);
    }
    uint16_t At(int x, int y) const { return pixels[size_t(y) * (t.width + 8) + x]; }
    int Count(uint16_t v) const {
        int n = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) n += At(x, y) == v;
        return n;
    }
    // A pixel written up to eight columns left of a row lands in the guard columns of the row
    // above, so overruns on that side show too, except in row 0.
    bool PaddingIntact() const {
        for (int y = 0; y < t.height; ++y)
            for (int x = t.width; x < t.width + 8; ++x)
                if (At(x, y) != 0xABCD) return false;
        return true;
    }
    std::vector<uint16_t> pixels;
    raster::Target t;
};

raster::Vertex V(double x, double y, double u = 0, double v = 0) { return raster::Vertex{x, y, u, v, 0xFFFFFFFFu}; }

// The two triangles share a diagonal but wind in opposite directions, so a full quad needs both
// windings drawn.
void Quad(const Canvas& c, const raster::Pipeline& p, double x0, double y0, double x1, double y1, double u0 = 0,
          double v0 = 0, double u1 = 1, double v1 = 1) {
    raster::DrawTriangle(c.t, p, V(x0, y0, u0, v0), V(x1, y0, u1, v0), V(x0, y1, u0, v1));
    raster::DrawTriangle(c.t, p, V(x1, y0, u1, v0), V(x0, y1, u0, v1), V(x1, y1, u1, v1));
}

TEST(Raster, TopLeftFillRuleCoversEachPixelOnce) {
    raster::Pipeline blend;
    blend.blend = true, blend.srcBlend = 2, blend.dstBlend = 2;  // additive: a pixel drawn twice shows
    Canvas c;
    // Edges on whole numbers and on halves; adjacent quads share their edges.
    Quad(c, blend, 10, 10, 20, 20);
    // Pixel centres sit on whole coordinates: column 20, on the shared edge, goes to this quad,
    // and 30 lies inside 30.5, giving 11 columns.
    Quad(c, blend, 20, 10, 30.5, 20);
    EXPECT_EQ(c.Count(0xFFFF), 10 * 10 + 11 * 10);  // x 10..30, y 10..19, once each
    EXPECT_EQ(c.At(30, 10), 0xFFFF);
    EXPECT_EQ(c.At(31, 10), 0);
    EXPECT_EQ(c.At(10, 20), 0);
}

TEST(Raster, PointSamplingClampWrapAndBilinear) {
    const uint32_t texels[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};  // 2 x 2 checker
    raster::Texture tex{texels, 2, 2, 2};
    raster::Pipeline p;
    p.texture = &tex;
    Canvas c;
    // Pixel x samples texel position x + 0.5, so 2.5 and 3.5 clamp to column 1, white in row 0.
    Quad(c, p, -0.5, -0.5, 3.5, 3.5, 0, 0, 2, 2);  // two repeats, clamped
    EXPECT_EQ(c.At(0, 0), 0);
    EXPECT_EQ(c.At(1, 0), 0xFFFF);
    EXPECT_EQ(c.At(3, 0), 0xFFFF);  // clamped to the last column
    p.wrapU = p.wrapV = true;
    Quad(c, p, -0.5, -0.5, 3.5, 3.5, 0, 0, 2, 2);
    // The clamped quad left this pixel white; black means 2.5 wrapped to column 0.
    EXPECT_EQ(c.At(2, 0), 0);  // wrapped
    p.wrapU = p.wrapV = false;
    p.linear = true;
    Quad(c, p, 9.5, -0.5, 13.5, 3.5, 0, 0, 1, 1);  // 2 pixels a texel, filtered
    // Pixel 11 samples texel position 0.75, a quarter of the way from the black centre at 0.5 to
    // the white one at 1.5.
    const uint16_t mid = c.At(11, 0);
    EXPECT_NE(mid, 0);
    EXPECT_NE(mid, 0xFFFF);
}

TEST(Raster, HugeTurnedAndNanGeometryStaysInBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    raster::Pipeline p;
    struct {
        double x0, y0, x1, y1, x2, y2;
        bool fills;
    } cases[] = {
        {-1e9, -1e9, 1e9, -1e9, 0, 1e9, true},          // far past the guard band
        {-1e30, 32, 1e30, 31, 1e30, 33.5, true},         // a thin turned sliver
        {nan, 0, 10, 0, 0, 10, false}, {0, 0, inf, 0, 0, 10, false},
        {5, 5, 5, 5, 5, 5, false},                        // degenerate
    };
    for (auto k : cases) {
        Canvas c;
        raster::DrawTriangle(c.t, p, V(k.x0, k.y0), V(k.x1, k.y1), V(k.x2, k.y2));
        EXPECT_TRUE(c.PaddingIntact());
        EXPECT_EQ(c.Count(0xFFFF) > 0, k.fills) << k.x0;
    }
    Canvas c;
    raster::DrawLine(c.t, p, V(-1e12, 3.2), V(1e12, 3.2));
    raster::DrawLine(c.t, p, V(nan, 0), V(5, 5));
    raster::DrawPoint(c.t, p, V(1e20, 5));
    raster::DrawPoint(c.t, p, V(7.4, 8.6));
    EXPECT_TRUE(c.PaddingIntact());
    // Both ends of the row must be lit: the line is cut to the canvas, not dropped.
    EXPECT_EQ(c.At(0, 3), 0xFFFF);
    EXPECT_EQ(c.At(63, 3), 0xFFFF);
    EXPECT_EQ(c.At(7, 9), 0xFFFF);
}

TEST(Raster, PackAndUnpack) {
    EXPECT_EQ(raster::PackArgb(PixelLayout::RGB565, 0xFFFFFFFFu), 0xFFFFu);
    EXPECT_EQ(raster::UnpackRaw(PixelLayout::RGB565, 0xFFFF), 0xFFF8FCF8u);
    // Low bits are cut off, not rounded: 0x3F >> 3 gives 7, where rounding would give 8.
    EXPECT_EQ(raster::PackArgb(PixelLayout::RGB565, 0xFFFF7F3Fu), (31u << 11) | (31u << 5) | 7u);
    EXPECT_EQ(raster::UnpackRaw(PixelLayout::RGB555, 0x7FFF), 0xFFF8F8F8u);
    // Four-bit channels repeat their digit, 0xC to 0xCC, while the wider ones above fill with
    // zeros.
    EXPECT_EQ(raster::UnpackRaw(PixelLayout::ARGB4444, 0xC842), 0xCC884422u);
}

}  // namespace
