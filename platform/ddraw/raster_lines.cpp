// The rasterizer's points and lines (see raster.h): each pixel drawn as a
// span of one.

#include "platform/ddraw/raster.h"

#include <algorithm>
#include <cmath>

#include "platform/ddraw/raster_loops.h"
#include "platform/ddraw/raster_sample.h"

namespace raster {
namespace detail {
namespace {

// Draws points and lines by sending each pixel through the span code. DrawPoint and DrawLine drop
// positions that are not finite, let PrepareSetup fill one Setup for the primitive, and give
// DrawOnePixel a position, texel coordinates and a colour for each pixel. DrawOnePixel clips, then
// works on a copy of the Setup with constant planes, so the next pixel of a line starts from the
// unchanged original.
void DrawOnePixel(const Setup& s, int x, int y, double u, double v, uint32_t color) {
    const Target& t = *s.target;
    if (x < t.clipX0 || x >= t.clipX1 || y < t.clipY0 || y >= t.clipY1) return;
    Setup one = s;
    one.flat = true;
    one.color = color;
    one.U = Plane{u, 0, 0, double(x), double(y)};
    one.V = Plane{v, 0, 0, double(x), double(y)};
    one.stepU = one.stepV = 0;
    one.combine = PickCombine(t.layout, *s.pipe, color != 0xFFFFFFFFu);
    // The temporary batch blends in its destructor, at the end of this statement, while the Setup
    // it refers to still exists.
    SpanBatch(one).Add(y, x, x);
}

uint32_t LerpColor(uint32_t a, uint32_t b, double f) {
    if (a == b) return a;
    uint32_t out = 0;
    for (int sh = 0; sh <= 24; sh += 8) {
        const double ca = (a >> sh) & 255, cb = (b >> sh) & 255;
        out |= static_cast<uint32_t>(ca + (cb - ca) * f + 0.5) << sh;
    }
    return out;
}

}  // namespace
}  // namespace detail

using namespace detail;


void DrawPoint(const Target& target, const Pipeline& pipe, const Vertex& p) {
    if (!Finite(p)) return;
    Setup s;
    if (!PrepareSetup(&s, target, pipe, PickLoops(target, pipe), &p, 1)) return;
    const double px = std::floor(p.x + 0.5), py = std::floor(p.y + 0.5);
    // Tested as doubles before the casts: a finite position may still be too large for an int.
    if (px < target.clipX0 || px >= target.clipX1 || py < target.clipY0 || py >= target.clipY1) return;
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    DrawOnePixel(s, static_cast<int>(px), static_cast<int>(py), p.u * tw, p.v * th, p.color);
}

void DrawLine(const Target& target, const Pipeline& pipe, const Vertex& a, const Vertex& b) {
    if (!Finite(a) || !Finite(b)) return;
    const Vertex v[2] = {a, b};
    Setup s;
    if (!PrepareSetup(&s, target, pipe, PickLoops(target, pipe), v, 2)) return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
    const double len = major1 - major0;
    // The major axis has the larger difference, so 0 means both ends coincide, and len could not
    // be divided by.
    if (len == 0) return;
    // Pixels whose centre lies in [start, end) along the major axis.
    double first = std::ceil(std::min(major0, major1) - 0.5), last = std::ceil(std::max(major0, major1) - 0.5) - 1;
    const double limit0 = xMajor ? target.clipX0 : target.clipY0, limit1 = (xMajor ? target.clipX1 : target.clipY1) - 1;
    // From 2.0 to 5.0, first is ceil(1.5) = 2 and last is ceil(4.5) - 1 = 4; the clamps also bound
    // the loop for far-off ends.
    first = std::max(first, limit0);
    last = std::min(last, limit1);
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    for (double m = first; m <= last; m += 1) {
        const double f = (m - major0) / len;
        const double minor = (xMajor ? a.y + dy * f : a.x + dx * f);
        const double pm = std::floor(minor + 0.5);
        // The minor position is clamped to keep the cast within int's range; clipping on that axis
        // is left to DrawOnePixel.
        const int px = static_cast<int>(xMajor ? m : std::max(-1.0, std::min(pm, 1e6)));
        const int py = static_cast<int>(xMajor ? std::max(-1.0, std::min(pm, 1e6)) : m);
        DrawOnePixel(s, px, py, (a.u + (b.u - a.u) * f) * tw, (a.v + (b.v - a.v) * f) * th,
                     LerpColor(a.color, b.color, f));
    }
}


}  // namespace raster
