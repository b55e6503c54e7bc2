// The rasterizer's sampling (see raster.h): the set-up a span needs, the
// point samples of its texels, its colours, and the batches its spans are
// blended in. Internal to the rasterizer's files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/ddraw/raster.h"
#include "platform/ddraw/raster_blend.h"
#include "platform/ddraw/raster_fixed.h"
#include "platform/ddraw/raster_loops.h"

namespace raster {
namespace detail {

// Everything a span needs, set up once per primitive.
struct Setup {
    const Target* target;
    const Pipeline* pipe;
    Combiner combine;
    Combiner combineNoMod;
    Sampler sample;  // point samples of a run inside the texture
    Reverser reverse;  // texel rows read backwards (pictures flipped left to right)
    bool flat;
    uint32_t color;
    Plane U, V;             // texel units
    Plane C[4];             // gouraud colour channels a, r, g, b (0..255)
    int64_t stepU = 0, stepV = 0;  // ToFixed(U.ax), ToFixed(V.ax): set with the planes
    int bytesPerPixel = 2;         // of the target
};

// Fills the setup's loops and colour from the draw's loops and its count
// vertices; false when nothing can be drawn (no loops for the layout, no
// pixels, an empty clip rectangle).
bool PrepareSetup(Setup* s, const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* v,
                  int count);

// The 16.16 texel position of the point sample of pixel (x, y).
struct TexelPoint {
    int64_t u, v;
};
inline TexelPoint PointAt(const Setup& s, int x, int y) {
    const double fx = x, fy = y;
    return TexelPoint{ToFixed(s.U.At(fx, fy)), ToFixed(s.V.At(fx, fy))};
}

// Where the n point samples of a span from `at` fall: inside the texture
// (the first and last, and so all of them), and within 32-bit steps (every
// sample lies between the end points, all far from int32's limits).
constexpr int64_t kSmall = int64_t(1) << 29;
inline bool InsideOf(const Setup& s, const Texture& tex, TexelPoint at, int n) {
    const int64_t lastU = at.u + s.stepU * (n - 1), lastV = at.v + s.stepV * (n - 1);
    const int64_t tx0 = at.u >> 16, tx1 = lastU >> 16, ty0 = at.v >> 16, ty1 = lastV >> 16;
    return std::min(tx0, tx1) >= 0 && std::max(tx0, tx1) < tex.width && std::min(ty0, ty1) >= 0 &&
           std::max(ty0, ty1) < tex.height;
}
inline bool SmallOf(const Setup& s, TexelPoint at, int n) {
    const int64_t lastU = at.u + s.stepU * (n - 1), lastV = at.v + s.stepV * (n - 1);
    return std::max({std::abs(at.u), std::abs(at.v), std::abs(lastU), std::abs(lastV)}) < kSmall;
}

// Whether every span of at most n pixels starting in the box [x0, x1] x
// [y0, y1] is small (SmallOf), proven from the planes alone: a plane's
// value there is at most |a0| + |ax| dx + |ay| dy, dx and dy the farthest
// the box reaches from the plane's origin (rounding adds far less than the
// margin taken), and the span's steps add at most n times a step.
bool SmallInBox(const Setup& s, int64_t x0, int64_t x1, int64_t y0, int64_t y1, int n);

// The samplers' run of such a span (the steps of a single sample are 0).
inline TexelRun RunOf(const Setup& s, TexelPoint at, int n) {
    return TexelRun{static_cast<int32_t>(at.u), static_cast<int32_t>(at.v), static_cast<int32_t>(n > 1 ? s.stepU : 0),
                    static_cast<int32_t>(n > 1 ? s.stepV : 0), n};
}

// The point samples of a span of n pixels (the texture's), the first at
// `at` (see PointAt).
void SampleFrom(const Setup& s, TexelPoint at, int n, uint32_t* out);

// Asks for the target pixels [x, x + n) of a row to be brought into the
// cache ahead of their blending (a hint; nothing where it is not known).
inline void Prefetch(const uint8_t* row, int x, int n, int bytesPerPixel) {
#if defined(__GNUC__)
    const uint8_t* first = row + static_cast<size_t>(x) * bytesPerPixel;
    const uint8_t* last = first + static_cast<size_t>(n) * bytesPerPixel - 1;
    for (const uint8_t* p = first; p < last; p += 64) __builtin_prefetch(p, 1);
    __builtin_prefetch(last, 1);
#else
    (void)row, (void)x, (void)n, (void)bytesPerPixel;
#endif
}

// The n source colours of the span from pixel (x, y), modulated by the
// shaded colour when the primitive's vertex colours differ.
void FetchColours(const Setup& s, int y, int x, int n, uint32_t* out);

// Spans are fetched ahead and blended in batches, so that the vectorised
// blend loops read texels stored well before: a wide load of words stored
// a moment ago one by one would wait on the store buffer. Pixels of
// different spans are distinct, so the order of blending does not matter.
class SpanBatch {
public:
    explicit SpanBatch(const Setup& s) : s_(s) {}
    ~SpanBatch() { Flush(); }
    SpanBatch(const SpanBatch&) = delete;
    SpanBatch& operator=(const SpanBatch&) = delete;

    void Add(int y, int x0, int x1) {  // inclusive
        for (int x = x0; x <= x1; x += kChunk) {
            const int n = std::min(kChunk, x1 - x + 1);
            if (used_ + n > kTexels || count_ == kSpans) Flush();
            FetchColours(s_, y, x, n, texels_ + used_);
            Push(y, x, n);
        }
    }

    // Row y from x0 on in pieces side by side, each [x0, x1] of its own
    // setup (the two triangles of a quad: planes of their own, blended
    // alike), blended in one go; the colours of each piece fetched as Add
    // would.
    struct Piece {
        const Setup* setup;
        int x0, x1;
    };
    void AddRow(int y, const Piece* pieces, int count) {
        const int n = pieces[count - 1].x1 - pieces[0].x0 + 1;
        if (n > kTexels) {
            for (int i = 0; i < count; ++i) SpanBatch(*pieces[i].setup).Add(y, pieces[i].x0, pieces[i].x1);
            return;
        }
        if (used_ + n > kTexels || count_ == kSpans) Flush();
        uint32_t* out = texels_ + used_;
        for (int i = 0; i < count; ++i)
            for (int x = pieces[i].x0; x <= pieces[i].x1; x += kChunk) {
                const int m = std::min(kChunk, pieces[i].x1 - x + 1);
                FetchColours(*pieces[i].setup, y, x, m, out + (x - pieces[0].x0));
            }
        Push(y, pieces[0].x0, n);
    }

    void Flush() {
        const Target& t = *s_.target;
        const Combiner& combine = s_.flat ? s_.combine : s_.combineNoMod;
        const uint32_t color = s_.flat ? s_.color : 0xFFFFFFFFu;
        for (int i = 0; i < count_; ++i) {
            const Span& span = spans_[i];
            combine(t.bits + static_cast<size_t>(span.y) * t.pitch, span.x, span.n, texels_ + span.offset, color,
                    s_.pipe->srcBlend, s_.pipe->dstBlend);
        }
        count_ = used_ = 0;
    }

private:
    void Push(int y, int x, int n) {
        spans_[count_++] = Span{y, x, n, used_};
        Prefetch(s_.target->bits + static_cast<size_t>(y) * s_.target->pitch, x, n, s_.bytesPerPixel);
        used_ += n;
    }
    static constexpr int kTexels = 2048, kSpans = 256;
    struct Span {
        int y, x, n, offset;
    };
    const Setup& s_;
    int count_ = 0, used_ = 0;
    Span spans_[kSpans];
    uint32_t texels_[kTexels];
};

inline bool Finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }


}  // namespace detail
}  // namespace raster
