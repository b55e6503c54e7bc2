// The rasterizer's sampling (see raster_sample.h).

#include "platform/ddraw/raster_sample.h"

#include <cstring>

namespace raster {
namespace detail {
namespace {

// Produces the source colours of spans, ready for blending. FetchColours is the way in: FetchSpan
// gives white without a texture, mixes four texels when filtering linearly, or leaves point
// samples to SampleFrom, which takes the cheapest path the span's position allows. Vertex colours
// that differ are then multiplied in here, while a flat colour is left to the blend loops.
// PrepareSetup has to come first, and the caller sets the planes and steps, since the fetching
// reads all of them from the Setup.
inline uint32_t Modulate(uint32_t t, uint32_t c) {
    if (c == 0xFFFFFFFFu) return t;
    uint32_t a = Div255((t >> 24) * (c >> 24));
    uint32_t r = Div255(((t >> 16) & 255) * ((c >> 16) & 255));
    uint32_t g = Div255(((t >> 8) & 255) * ((c >> 8) & 255));
    uint32_t b = Div255((t & 255) * (c & 255));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Point samples of a span in 16.16 texel units, starting at (u, v) and
// stepping (du, dv), wrapped or clamped per axis as WrapIndex does. The
// samples move monotonically along each axis, so those that need no
// addressing at all form one run in the middle: it is read directly.
template <bool WrapU, bool WrapV>
void SampleSpan(const Texture& tex, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* out,
                const Sampler& run) {
    const int w = tex.width, h = tex.height, stride = tex.stride;
    const uint32_t* texels = tex.texels;
    auto inside = [&](int i) {
        // The shift rounds down, so a position just left of the texture gives -1 and not 0. The
        // 32-bit products hold because SampleFrom comes here only for small spans.
        const int32_t x = (u + du * i) >> 16, y = (v + dv * i) >> 16;
        return x >= 0 && x < w && y >= 0 && y < h;
    };
    auto addressed = [&](int i) {
        int32_t x = (u + du * i) >> 16, y = (v + dv * i) >> 16;
        if constexpr (WrapU) {
            x %= w;
            // The remainder keeps the sign of x: with w = 64, -1 % 64 is -1, and adding 64 gives
            // column 63.
            x += x < 0 ? w : 0;
        } else {
            x = x < 0 ? 0 : (x >= w ? w - 1 : x);
        }
        if constexpr (WrapV) {
            y %= h;
            y += y < 0 ? h : 0;
        } else {
            y = y < 0 ? 0 : (y >= h ? h - 1 : y);
        }
        out[i] = texels[y * stride + x];
    };
    // For eight samples in columns -2 to 5 of a clamped texture, first becomes 2 and last stays 8,
    // so six are read directly.
    int first = 0, last = n;  // the direct run [first, last)
    while (first < n && !inside(first)) addressed(first++);
    while (last > first && !inside(last - 1)) addressed(--last);
    // When no sample lies inside, first reaches n and the sampler is called with a length of 0.
    run(texels, stride, u + du * first, v + dv * first, du, dv, last - first, out + first);
}

}  // namespace

bool SmallInBox(const Setup& s, int64_t x0, int64_t x1, int64_t y0, int64_t y1, int n) {
    for (const Plane* p : {&s.U, &s.V}) {
        // The distance to the plane's origin is greatest at an edge of the box, so its two edges
        // are enough.
        const double dx = std::max(std::fabs(x0 - p->x0), std::fabs(x1 - p->x0));
        const double dy = std::max(std::fabs(y0 - p->y0), std::fabs(y1 - p->y0));
        // Scaled to 16.16 units; the 1 added to each step covers the rounding of the step to fixed
        // point.
        const double reach = (std::fabs(p->a0) + std::fabs(p->ax) * dx + std::fabs(p->ay) * dy) * 65536.0 +
                             (std::fabs(p->ax) * 65536.0 + 1) * n;
        // Written as a negated comparison so that a NaN in a plane counts as not small.
        if (!(reach < double(kSmall) / 2)) return false;
    }
    return true;
}

void SampleFrom(const Setup& s, TexelPoint at, int n, uint32_t* out) {
    const Texture* tex = s.pipe->texture;
    const int w = tex->width, h = tex->height;
    int64_t U = at.u, V = at.v;
    const int64_t dU = s.stepU, dV = s.stepV;
    const int64_t tx0 = U >> 16, ty0 = V >> 16;
    const bool inside = InsideOf(s, *tex, at, n), small = SmallOf(s, at, n);
    if (inside && dV == 0 && dU == 65536) {  // 1:1 copy of a texel row
        std::memcpy(out, tex->texels + ty0 * tex->stride + tx0, sizeof(uint32_t) * n);
        return;
    }
    if (inside && small) {  // every sample inside the texture: no addressing
        const TexelRun run = RunOf(s, at, n);
        s.sample(tex->texels, tex->stride, run.u, run.v, run.du, run.dv, n, out);
        return;
    }
    // An inside span that is not small reaches a texel at 8192 or beyond (kSmall is 8192 * 65536),
    // so it is stepped in 64 bits.
    if (inside && dV == 0) {
        const uint32_t* row = tex->texels + ty0 * tex->stride;
        for (int i = 0; i < n; ++i, U += dU) out[i] = row[U >> 16];
        return;
    }
    const bool wu = s.pipe->wrapU, wv = s.pipe->wrapV;
    if (small) {
        // Every sample lies between the end points: 32-bit steps.
        typedef void (*SpanFn)(const Texture&, int32_t, int32_t, int32_t, int32_t, int, uint32_t*, const Sampler&);
        static constexpr SpanFn kSample[4] = {SampleSpan<false, false>, SampleSpan<true, false>,
                                                SampleSpan<false, true>, SampleSpan<true, true>};
        // The index adds 1 for wrapping u and 2 for wrapping v, matching the table's order. A
        // single sample gets zero steps because SmallOf has not checked that they fit 32 bits.
        kSample[(wu ? 1 : 0) + (wv ? 2 : 0)](*tex, static_cast<int32_t>(U), static_cast<int32_t>(V),
                                             static_cast<int32_t>(n > 1 ? dU : 0), static_cast<int32_t>(n > 1 ? dV : 0),
                                             n, out, s.sample);
        return;
    }
    // Positions too large for 32-bit steps: each sample is addressed on its own.
    for (int i = 0; i < n; ++i, U += dU, V += dV)
        out[i] = tex->texels[WrapIndex(V >> 16, h, wv) * tex->stride + WrapIndex(U >> 16, w, wu)];
}

namespace {
// Fetches n source colours of the span starting at pixel (x, y).
void FetchSpan(const Setup& s, int x, int y, int n, uint32_t* out) {
    const Texture* tex = s.pipe->texture;
    if (!tex) {
        // White is neutral in the modulation, so the vertex colour alone remains.
        for (int i = 0; i < n; ++i) out[i] = 0xFFFFFFFFu;
        return;
    }
    if (s.pipe->linear) {
        const double fx = x, fy = y;
        const int w = tex->width, h = tex->height;
        // Texel centres lie at halves, hence the shift: a sample at 10.75 becomes 10.25, which is
        // texel 10 with a weight of 64 of 256 for texel 11.
        int64_t U = ToFixed(s.U.At(fx, fy) - 0.5), V = ToFixed(s.V.At(fx, fy) - 0.5);
        const int64_t dU = s.stepU, dV = s.stepV;
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            const int64_t ix = U >> 16, iy = V >> 16;
            const uint32_t fu = static_cast<uint32_t>((U >> 8) & 255), fv = static_cast<uint32_t>((V >> 8) & 255);
            // Both neighbours are addressed separately, so at the right edge the second one wraps
            // or clamps by itself.
            const int x0 = WrapIndex(ix, w, s.pipe->wrapU), x1 = WrapIndex(ix + 1, w, s.pipe->wrapU);
            const int y0 = WrapIndex(iy, h, s.pipe->wrapV), y1 = WrapIndex(iy + 1, h, s.pipe->wrapV);
            const uint32_t t00 = tex->texels[y0 * tex->stride + x0], t10 = tex->texels[y0 * tex->stride + x1];
            const uint32_t t01 = tex->texels[y1 * tex->stride + x0], t11 = tex->texels[y1 * tex->stride + x1];
            uint32_t o = 0;
            for (int sh = 0; sh <= 24; sh += 8) {
                const uint32_t a = (t00 >> sh) & 255, b = (t10 >> sh) & 255, c = (t01 >> sh) & 255,
                               d = (t11 >> sh) & 255;
                // The weights on each axis add up to 256, so both passes scale by 65536; adding
                // 32768 before the shift rounds to nearest. Four texels of 200 give exactly 200
                // again.
                const uint32_t top = a * (256 - fu) + b * fu, bottom = c * (256 - fu) + d * fu;
                o |= (((top * (256 - fv) + bottom * fv) + 32768) >> 16) << sh;
            }
            out[i] = o;
        }
        return;
    }
    SampleFrom(s, PointAt(s, x, y), n, out);
}
}  // namespace

void FetchColours(const Setup& s, int y, int x, int n, uint32_t* out) {
    FetchSpan(s, x, y, n, out);
    // A flat colour is not applied here, since SpanBatch::Flush passes it to the blend loops;
    // doing both would modulate twice.
    if (!s.flat) {
        for (int i = 0; i < n; ++i) {
            uint32_t c = 0;
            for (int k = 0; k < 4; ++k) {
                double v = s.C[k].At(x + i, y);
                // A plane can overshoot the vertices' values at pixel centres near an edge;
                // unclamped, the channel would spill into its neighbour.
                v = v < 0 ? 0 : (v > 255 ? 255 : v);
                c |= static_cast<uint32_t>(v) << (24 - 8 * k);
            }
            out[i] = Modulate(out[i], c);
        }
    }
}

// Keeps the addresses of target and pipe, so both must outlive the Setup, and reads v[0], so count
// must be at least 1. The planes and steps are left to the caller.
bool PrepareSetup(Setup* s, const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* v,
                  int count) {
    s->target = &target;
    s->pipe = &pipe;
    s->combine = loops.mod;
    s->combineNoMod = loops.plain;
    s->sample = loops.sample;
    s->reverse = loops.reverse;
    s->bytesPerPixel = loops.bytesPerPixel;
    if (!s->combine || !target.bits) return false;
    if (target.clipX0 >= target.clipX1 || target.clipY0 >= target.clipY1) return false;
    s->flat = true;
    s->color = v[0].color;
    for (int i = 1; i < count; ++i)
        if (v[i].color != v[0].color) s->flat = false;
    // Multiplying by opaque white changes nothing, so the loops without modulation serve.
    if (s->flat && s->color == 0xFFFFFFFFu) s->combine = s->combineNoMod;
    return true;
}

}  // namespace detail
}  // namespace raster
