// The software rasterizer (see raster.h for its rules).

#include "platform/ddraw/raster.h"

#include "platform/ddraw/raster_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace raster {
namespace {

constexpr int kSubBits = 8;  // vertex snapping: 1/256 pixel
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr double kGuard = 4096.0;  // guard band around the target, pixels
constexpr int kChunk = 256;        // span pieces fetched at a time

inline uint32_t Modulate(uint32_t t, uint32_t c) {
    if (c == 0xFFFFFFFFu) return t;
    uint32_t a = Div255((t >> 24) * (c >> 24));
    uint32_t r = Div255(((t >> 16) & 255) * ((c >> 16) & 255));
    uint32_t g = Div255(((t >> 8) & 255) * ((c >> 8) & 255));
    uint32_t b = Div255((t & 255) * (c & 255));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

BlendKind KindOf(const Pipeline& p) {
    if (!p.blend) return BlendKind::None;
    if (p.srcBlend == 5 && p.dstBlend == 6) return BlendKind::Normal;
    if (p.srcBlend == 5 && (p.dstBlend == 7 || p.dstBlend == 2)) return BlendKind::Additive;
    return BlendKind::Generic;
}

// The wide loops' instruction set: the widest the machine has, or the one
// forced (then for every span).
InstructionSet g_widest = InstructionSet::Auto;  // Auto: not looked up yet
InstructionSet g_forced = InstructionSet::Auto;
InstructionSet Widest() {
    if (g_widest == InstructionSet::Auto)
        g_widest = Supports(InstructionSet::AVX512) ? InstructionSet::AVX512
                   : Supports(InstructionSet::AVX2) ? InstructionSet::AVX2
                                                    : InstructionSet::SSE2;
    return g_widest;
}

CombineFn LoopsOf(InstructionSet set, PixelLayout layout, BlendKind b, uint32_t sf, uint32_t df, bool mod) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::PickCombine(layout, b, sf, df, mod);
        case InstructionSet::AVX2: return avx2::PickCombine(layout, b, sf, df, mod);
        default: return sse2::PickCombine(layout, b, sf, df, mod);
    }
}

// Runs this long and longer take the wide samplers and reversers; shorter
// ones the narrow ones, whose steps waste less at the run's ends.
constexpr int kWideSpan = 64;

// The blend loops of one primitive: a narrow and a wide one. The loops end
// a span with one more whole block (see BlendSpan), so the widest set pays
// from spans of a few of its steps on; below kWideBlend pixels, where it
// has none, SSE2 blends.
constexpr int kWideBlend = 16;
struct Combiner {
    CombineFn narrow = nullptr, wide = nullptr;
    explicit operator bool() const { return narrow != nullptr; }
    void operator()(uint8_t* row, int x0, int n, const uint32_t* src, uint32_t color, uint32_t sf,
                    uint32_t df) const {
        (n >= kWideBlend ? wide : narrow)(row, x0, n, src, color, sf, df);
    }
};

SampleFn SamplerOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::SampleRun;
        case InstructionSet::AVX2: return avx2::SampleRun;
        default: return sse2::SampleRun;
    }
}

// The texel samplers of one primitive: gathering even a few texels beats
// loading them one by one, but sixteen-lane gathers pay off on long runs
// only, so runs shorter than kWideSpan take AVX2 where the machine has it.
// The same for the rows of a quad (one or two runs, n texels in all).
struct Sampler {
    SampleFn narrow = nullptr, wide = nullptr;
    SampleRowFn rowNarrow = nullptr, rowWide = nullptr;
    void operator()(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                    uint32_t* out) const {
        (n >= kWideSpan ? wide : narrow)(texels, stride, u, v, du, dv, n, out);
    }
    void Row(const uint32_t* texels, int stride, const TexelRun* runs, int count, int n, uint32_t* out) const {
        (n >= kWideSpan ? rowWide : rowNarrow)(texels, stride, runs, count, out);
    }
};

SampleRowFn RowSamplerOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::SampleRow;
        case InstructionSet::AVX2: return avx2::SampleRow;
        default: return sse2::SampleRow;
    }
}

Sampler PickSample() {
    const InstructionSet wide = g_forced != InstructionSet::Auto ? g_forced : Widest();
    const InstructionSet narrow =
        g_forced != InstructionSet::Auto || wide != InstructionSet::AVX512 ? wide : InstructionSet::AVX2;
    return Sampler{SamplerOf(narrow), SamplerOf(wide), RowSamplerOf(narrow), RowSamplerOf(wide)};
}

// Reversed copies of texel rows: the wide set's for long rows.
struct Reverser {
    ReverseFn narrow = nullptr, wide = nullptr;
    void operator()(const uint32_t* last, int n, uint32_t* out) const { (n >= kWideSpan ? wide : narrow)(last, n, out); }
};

ReverseFn ReverserOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::ReverseRun;
        case InstructionSet::AVX2: return avx2::ReverseRun;
        default: return sse2::ReverseRun;
    }
}

Reverser PickReverse() {
    const InstructionSet wide = g_forced != InstructionSet::Auto ? g_forced : Widest();
    const InstructionSet narrow = g_forced != InstructionSet::Auto ? g_forced : InstructionSet::SSE2;
    return Reverser{ReverserOf(narrow), ReverserOf(wide)};
}

Combiner PickCombine(PixelLayout layout, const Pipeline& p, bool mod) {
    const BlendKind b = KindOf(p);
    const InstructionSet wide = g_forced != InstructionSet::Auto ? g_forced : Widest();
    const InstructionSet narrow = g_forced != InstructionSet::Auto ? g_forced : InstructionSet::SSE2;
    return Combiner{LoopsOf(narrow, layout, b, p.srcBlend, p.dstBlend, mod),
                    LoopsOf(wide, layout, b, p.srcBlend, p.dstBlend, mod)};
}

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
inline int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
// CeilDiv(a, kSub) for |a| < 2^62: the shift rounds towards minus infinity.
inline int64_t CeilSub(int64_t a) { return -((-a) >> kSubBits); }

inline int WrapIndex(int64_t i, int size, bool wrap) {
    if (wrap) {
        int64_t m = i % size;
        if (m < 0) m += size;
        return static_cast<int>(m);
    }
    return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

// std::llround for |x| < 2^62, without the library call: x minus its
// truncation is exact, so the half-way test is too.
// The two comparisons are added rather than branched on: their outcome is
// as good as random from span to span.
inline int64_t RoundHalfAway(double x) {
    const int64_t t = static_cast<int64_t>(x);
    const double f = x - static_cast<double>(t);
    return t + static_cast<int64_t>(f >= 0.5) - static_cast<int64_t>(f <= -0.5);
}

// std::nearbyint of a finite x in the default rounding mode (to nearest,
// halves to even), without the library call: adding 2^52 leaves no bits
// below the units, so the addition rounds, and the subtraction is exact.
inline double NearestEven(double x) {
    constexpr double kTwo52 = 4503599627370496.0;
    if (!(std::fabs(x) < kTwo52) || x == 0) return x;  // already whole (zero keeps its sign)
    return x > 0 ? (x + kTwo52) - kTwo52 : -((-x + kTwo52) - kTwo52);
}

// The nearest integer to x, halves to even, for |x| < 2^62: the SSE2
// conversion in the default rounding mode (what NearestEven computes),
// without a branch.
inline int64_t RoundToEven(double x) {
#if defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(x));
#else
    return static_cast<int64_t>(NearestEven(x));
#endif
}

// Two doubles side by side (x and y, or u and v), and a comparison's
// outcome of two lanes (all ones where true).
typedef double Pair __attribute__((vector_size(16)));
typedef int64_t Mask __attribute__((vector_size(16)));

// floor(x) for |x| < 2^62, without the library call.
inline int64_t FloorToInt(double x) {
    const int64_t t = static_cast<int64_t>(x);
    return t - static_cast<int64_t>(x < static_cast<double>(t));
}

// 16.16 fixed point of a texel coordinate, kept far from int64's limits:
// within a billion texels (far past any texture), a span's 256 steps of
// such a size still fit.
// It is RoundHalfAway(t x 65536) worked out from the truncation of twice
// that (exact, as both are t times a power of two): for x >= 0,
// floor(x + 1/2) = floor((floor(2x) + 1) / 2), and the other half mirrors
// it. One conversion and a few integer steps, where the truncation, its
// conversion back and the comparisons would follow one another.
inline int64_t ToFixed(double t) {
    if (!(t == t)) return 0;
    t = std::max(-1e9, std::min(1e9, t));
    const int64_t twice = static_cast<int64_t>(t * 131072.0);
    const int64_t sign = twice >> 63;  // 0 or -1
    const int64_t half = (((twice ^ sign) - sign) + 1) >> 1;
    return (half ^ sign) - sign;
}

// An attribute plane a(x, y) = a0 + ax (x - x0) + ay (y - y0).
// (No initialisers: set up for every primitive, several to a setup, and
// zeroing them would cost a small draw more than making them.)
struct Plane {
    double a0, ax, ay, x0, y0;
    double At(double x, double y) const { return a0 + ax * (x - x0) + ay * (y - y0); }
};

// The triangle's edge vectors from its first corner and their determinant,
// shared by its planes.
struct Basis {
    double x0, y0, dx1, dy1, dx2, dy2, det;
    Basis(const double* xs, const double* ys)
        : x0(xs[0]), y0(ys[0]), dx1(xs[1] - xs[0]), dy1(ys[1] - ys[0]), dx2(xs[2] - xs[0]), dy2(ys[2] - ys[0]),
          det(dx1 * dy2 - dx2 * dy1) {}
};

bool MakePlane(Plane* p, const Basis& b, const double* as) {
    p->x0 = b.x0;
    p->y0 = b.y0;
    p->a0 = as[0];
    if (b.det == 0 || !std::isfinite(b.det)) return false;
    const double d1 = as[1] - as[0], d2 = as[2] - as[0];
    p->ax = (d1 * b.dy2 - d2 * b.dy1) / b.det;
    p->ay = (d2 * b.dx1 - d1 * b.dx2) / b.det;
    if (!std::isfinite(p->ax) || !std::isfinite(p->ay) || !std::isfinite(p->a0)) {
        p->ax = p->ay = 0;
        if (!std::isfinite(p->a0)) p->a0 = 0;
    }
    return true;
}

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
        const int32_t x = (u + du * i) >> 16, y = (v + dv * i) >> 16;
        return x >= 0 && x < w && y >= 0 && y < h;
    };
    auto addressed = [&](int i) {
        int32_t x = (u + du * i) >> 16, y = (v + dv * i) >> 16;
        if constexpr (WrapU) {
            x %= w;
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
    int first = 0, last = n;  // the direct run [first, last)
    while (first < n && !inside(first)) addressed(first++);
    while (last > first && !inside(last - 1)) addressed(--last);
    run(texels, stride, u + du * first, v + dv * first, du, dv, last - first, out + first);
}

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
bool SmallInBox(const Setup& s, int64_t x0, int64_t x1, int64_t y0, int64_t y1, int n) {
    for (const Plane* p : {&s.U, &s.V}) {
        const double dx = std::max(std::fabs(x0 - p->x0), std::fabs(x1 - p->x0));
        const double dy = std::max(std::fabs(y0 - p->y0), std::fabs(y1 - p->y0));
        const double reach = (std::fabs(p->a0) + std::fabs(p->ax) * dx + std::fabs(p->ay) * dy) * 65536.0 +
                             (std::fabs(p->ax) * 65536.0 + 1) * n;
        if (!(reach < double(kSmall) / 2)) return false;
    }
    return true;
}

// The samplers' run of such a span (the steps of a single sample are 0).
inline TexelRun RunOf(const Setup& s, TexelPoint at, int n) {
    return TexelRun{static_cast<int32_t>(at.u), static_cast<int32_t>(at.v), static_cast<int32_t>(n > 1 ? s.stepU : 0),
                    static_cast<int32_t>(n > 1 ? s.stepV : 0), n};
}

// The point samples of a span of n pixels (the texture's), the first at
// `at` (see PointAt).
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
        kSample[(wu ? 1 : 0) + (wv ? 2 : 0)](*tex, static_cast<int32_t>(U), static_cast<int32_t>(V),
                                             static_cast<int32_t>(n > 1 ? dU : 0), static_cast<int32_t>(n > 1 ? dV : 0),
                                             n, out, s.sample);
        return;
    }
    for (int i = 0; i < n; ++i, U += dU, V += dV)
        out[i] = tex->texels[WrapIndex(V >> 16, h, wv) * tex->stride + WrapIndex(U >> 16, w, wu)];
}

// Fetches n source colours of the span starting at pixel (x, y).
void FetchSpan(const Setup& s, int x, int y, int n, uint32_t* out) {
    const Texture* tex = s.pipe->texture;
    if (!tex) {
        for (int i = 0; i < n; ++i) out[i] = 0xFFFFFFFFu;
        return;
    }
    if (s.pipe->linear) {
        const double fx = x, fy = y;
        const int w = tex->width, h = tex->height;
        int64_t U = ToFixed(s.U.At(fx, fy) - 0.5), V = ToFixed(s.V.At(fx, fy) - 0.5);
        const int64_t dU = s.stepU, dV = s.stepV;
        for (int i = 0; i < n; ++i, U += dU, V += dV) {
            const int64_t ix = U >> 16, iy = V >> 16;
            const uint32_t fu = static_cast<uint32_t>((U >> 8) & 255), fv = static_cast<uint32_t>((V >> 8) & 255);
            const int x0 = WrapIndex(ix, w, s.pipe->wrapU), x1 = WrapIndex(ix + 1, w, s.pipe->wrapU);
            const int y0 = WrapIndex(iy, h, s.pipe->wrapV), y1 = WrapIndex(iy + 1, h, s.pipe->wrapV);
            const uint32_t t00 = tex->texels[y0 * tex->stride + x0], t10 = tex->texels[y0 * tex->stride + x1];
            const uint32_t t01 = tex->texels[y1 * tex->stride + x0], t11 = tex->texels[y1 * tex->stride + x1];
            uint32_t o = 0;
            for (int sh = 0; sh <= 24; sh += 8) {
                const uint32_t a = (t00 >> sh) & 255, b = (t10 >> sh) & 255, c = (t01 >> sh) & 255,
                               d = (t11 >> sh) & 255;
                const uint32_t top = a * (256 - fu) + b * fu, bottom = c * (256 - fu) + d * fu;
                o |= (((top * (256 - fv) + bottom * fv) + 32768) >> 16) << sh;
            }
            out[i] = o;
        }
        return;
    }
    SampleFrom(s, PointAt(s, x, y), n, out);
}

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
void FetchColours(const Setup& s, int y, int x, int n, uint32_t* out) {
    FetchSpan(s, x, y, n, out);
    if (!s.flat) {
        for (int i = 0; i < n; ++i) {
            uint32_t c = 0;
            for (int k = 0; k < 4; ++k) {
                double v = s.C[k].At(x + i, y);
                v = v < 0 ? 0 : (v > 255 ? 255 : v);
                c |= static_cast<uint32_t>(v) << (24 - 8 * k);
            }
            out[i] = Modulate(out[i], c);
        }
    }
}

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

bool Finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The loops a draw's primitives use, picked once per draw.
struct Loops {
    Combiner mod, plain;
    Sampler sample;
    Reverser reverse;
    int bytesPerPixel;
};

// The loops of the last draw's target layout, blend factors and forced
// instruction set, kept: consecutive draws nearly always share them, and
// looking them up costs a small draw more than its pixels.
struct LoopsKey {
    PixelLayout layout;
    bool blend;
    uint32_t srcBlend, dstBlend;
    InstructionSet forced;
    bool operator==(const LoopsKey& o) const {
        return layout == o.layout && blend == o.blend && srcBlend == o.srcBlend && dstBlend == o.dstBlend &&
               forced == o.forced;
    }
};
struct LastLoops {
    bool valid = false;
    LoopsKey key;
    Loops loops;
};
thread_local LastLoops t_lastLoops;

const Loops& PickLoops(const Target& target, const Pipeline& pipe) {
    LastLoops& last = t_lastLoops;
    const LoopsKey key{target.layout, pipe.blend, pipe.srcBlend, pipe.dstBlend, g_forced};
    if (!last.valid || !(last.key == key)) {
        last.loops = Loops{PickCombine(target.layout, pipe, true), PickCombine(target.layout, pipe, false),
                           PickSample(), PickReverse(), BytesPerPixel(target.layout)};
        last.key = key;
        last.valid = true;
    }
    return last.loops;
}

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
    if (s->flat && s->color == 0xFFFFFFFFu) s->combine = s->combineNoMod;
    return true;
}

struct FixedPoint {
    int64_t x, y;
};

inline int64_t Snap(double v) { return RoundHalfAway(v * kSub); }

// q = floor(m / d) with its remainder r, kept exact while m grows by a fixed
// step: one division at the start instead of one per row.
struct FloorStep {
    int64_t q = 0, r = 0, d = 1, dq = 0, dr = 0;
    void Start(int64_t m, int64_t divisor, int64_t step) {
        d = divisor;
        q = FloorDiv(m, d);
        r = m - q * d;
        dq = FloorDiv(step, d);
        dr = step - dq * d;
    }
    void Next() {  // without a branch: the carry comes at no foreseeable row
        r += dr;
        const int64_t carry = r >= d;
        q += dq + carry;
        r -= d & -carry;
    }
};

// The rows of one triangle (positions inside the guard band): the pixel
// centres it covers on each row by the top-left rule, inside the clip
// rectangle.
class TriangleRows {
public:
    // False when no row can hold a pixel (no area, or outside the clip).
    bool Start(const Target& t, double ax, double ay, double bx, double by, double cx, double cy) {
        FixedPoint p[3] = {{Snap(ax), Snap(ay)}, {Snap(bx), Snap(by)}, {Snap(cx), Snap(cy)}};
        const int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (area == 0) return false;
        if (area < 0) std::swap(p[1], p[2]);
        int64_t ec[3], et[3];
        for (int i = 0; i < 3; ++i) {
            const FixedPoint& a = p[i];
            const FixedPoint& b = p[(i + 1) % 3];
            ea_[i] = -(b.y - a.y);
            eb_[i] = b.x - a.x;
            ec[i] = (b.y - a.y) * a.x - (b.x - a.x) * a.y;
            const bool topLeft = ea_[i] > 0 || (ea_[i] == 0 && eb_[i] > 0);
            et[i] = topLeft ? 0 : 1;
            flat_[i] = ec[i] - et[i];
        }
        const int64_t minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
        const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
        y0 = std::max<int64_t>(CeilDiv(minY, kSub), t.clipY0);
        y1 = std::min<int64_t>(FloorDiv(maxY, kSub), t.clipY1 - 1);
        bx0_ = std::max<int64_t>(CeilDiv(minX, kSub), t.clipX0);
        bx1_ = std::min<int64_t>(FloorDiv(maxX, kSub), t.clipX1 - 1);
        if (bx0_ > bx1_ || y0 > y1) return false;
        // Each sloped edge bounds the span at floor((e(y) - et) / |a|), e(y)
        // its edge function at the row's pixel centres; stepped exactly from
        // row to row, without a division per row.
        for (int i = 0; i < 3; ++i)
            if (ea_[i] != 0) bound_[i].Start(eb_[i] * (y0 * kSub) + flat_[i], std::abs(ea_[i]) * kSub, eb_[i] * kSub);
        return true;
    }
    // The span [lo, hi] of row y, the rows taken in order from y0 on; lo > hi
    // when the row is empty.
    void Next(int64_t y, int64_t* lo, int64_t* hi) {
        int64_t l = bx0_, h = bx1_;
        for (int i = 0; i < 3; ++i) {
            if (ea_[i] > 0) {
                l = std::max(l, -bound_[i].q);  // ceil((et - e(y)) / a)
            } else if (ea_[i] < 0) {
                h = std::min(h, bound_[i].q);
            } else if (eb_[i] * (y * kSub) + flat_[i] < 0) {
                h = l - 1;
            }
            bound_[i].Next();
        }
        *lo = l, *hi = h;
    }
    int64_t y0 = 0, y1 = -1;
    // The columns any row's span lies within.
    int64_t Left() const { return bx0_; }
    int64_t Right() const { return bx1_; }

private:
    int64_t ea_[3], eb_[3], flat_[3];  // flat_: the edge's constant less its fill-rule bias
    int64_t bx0_ = 0, bx1_ = -1;
    FloorStep bound_[3];
};

// Coverage of one triangle (positions inside the guard band), spans drawn
// with the setup's planes.
void CoverTriangle(const Setup& s, double ax, double ay, double bx, double by, double cx, double cy) {
    TriangleRows rows;
    if (!rows.Start(*s.target, ax, ay, bx, by, cx, cy)) return;
    SpanBatch batch(s);
    for (int64_t y = rows.y0; y <= rows.y1; ++y) {
        int64_t lo, hi;
        rows.Next(y, &lo, &hi);
        if (lo <= hi) batch.Add(static_cast<int>(y), static_cast<int>(lo), static_cast<int>(hi));
    }
}

struct P2 {
    double x, y;
};

// Clips a polygon against one side of the guard band. Returns the count.
int ClipSide(const P2* in, int n, P2* out, int axis, double limit, bool keepBelow) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P2& a = in[i];
        const P2& b = in[(i + 1) % n];
        const double av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
        const bool ain = keepBelow ? av <= limit : av >= limit;
        const bool bin = keepBelow ? bv <= limit : bv >= limit;
        if (ain) out[m++] = a;
        if (ain != bin) {
            const double tt = (limit - av) / (bv - av);
            P2 q{a.x + (b.x - a.x) * tt, a.y + (b.y - a.y) * tt};
            if (axis) q.y = limit; else q.x = limit;
            out[m++] = q;
        }
    }
    return m;
}

}  // namespace

bool Supports(InstructionSet set) {
    switch (set) {
        case InstructionSet::Auto:
        case InstructionSet::SSE2: return true;
#if defined(__x86_64__) && defined(__GNUC__)
        case InstructionSet::AVX2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
        case InstructionSet::AVX512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
#endif
        default: return false;
    }
}

const char* NameOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::Auto: return "auto";
        case InstructionSet::SSE2: return "SSE2";
        case InstructionSet::AVX2: return "AVX2";
        case InstructionSet::AVX512: return "AVX-512";
    }
    return "?";
}

bool ForceInstructionSet(InstructionSet set) {
    if (!Supports(set)) return false;
    g_forced = set;
    return true;
}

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

namespace {
// The setup of one triangle: the planes from the whole (unclipped) triangle
// at its snapped positions xs, ys. False when nothing is to be drawn.
bool SetUpTriangle(Setup* s, const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* v,
                   double* xs, double* ys) {
    if (!Finite(v[0]) || !Finite(v[1]) || !Finite(v[2])) return false;
    if (!PrepareSetup(s, target, pipe, loops, v, 3)) return false;
    for (int i = 0; i < 3; ++i) {
        xs[i] = NearestEven(v[i].x * kSub) / kSub;
        ys[i] = NearestEven(v[i].y * kSub) / kSub;
    }
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    const double us[3] = {v[0].u * tw, v[1].u * tw, v[2].u * tw};
    const double vs[3] = {v[0].v * th, v[1].v * th, v[2].v * th};
    const Basis basis(xs, ys);
    if (!MakePlane(&s->U, basis, us)) return false;
    MakePlane(&s->V, basis, vs);
    s->stepU = ToFixed(s->U.ax);
    s->stepV = ToFixed(s->V.ax);
    if (!s->flat) {
        for (int k = 0; k < 4; ++k) {
            double cs[3];
            for (int i = 0; i < 3; ++i) cs[i] = (v[i].color >> (24 - 8 * k)) & 255;
            MakePlane(&s->C[k], basis, cs);
        }
    }
    return true;
}

bool InsideGuardBand(const Target& target, const double* xs, const double* ys, int n) {
    const double gx0 = -kGuard, gy0 = -kGuard, gx1 = target.width + kGuard, gy1 = target.height + kGuard;
    for (int i = 0; i < n; ++i)
        if (xs[i] < gx0 || xs[i] > gx1 || ys[i] < gy0 || ys[i] > gy1) return false;
    return true;
}

// The fast path of a pair of triangles that together make an axis-aligned
// rectangle with one flat colour and texels falling 1:1 on its pixels
// (either way round on each axis): its rows are copied or blended straight
// from the texture rows. It draws the very pixels the two triangles would:
// the fill rule makes the pair cover each pixel centre of the rectangle
// once, and the texel of every pixel is proven the same (both triangles'
// planes lie within a quarter texel of the texel centres at the corners,
// far beyond the spans' fixed-point error and the rounding of the planes
// themselves, and every texel is inside the texture, where clamping and
// wrapping change nothing). Returns false, having drawn nothing, when any
// of that does not hold.
// It looks at the vertices as they come, before any triangle set-up: a
// picture drawn 1:1 (most draws of a frame, many of them small) costs no
// more than its checks and its rows.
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
}  // namespace

namespace {
// A triangle once set up: covered directly inside the guard band, else
// clipped against it geometrically and covered as a fan.
void DrawSetUpTriangle(const Setup& s, const double* xs, const double* ys) {
    const Target& target = *s.target;
    if (InsideGuardBand(target, xs, ys, 3)) {
        CoverTriangle(s, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
        return;
    }
    const double gx0 = -kGuard, gy0 = -kGuard, gx1 = target.width + kGuard, gy1 = target.height + kGuard;
    P2 poly[16], tmp[16];
    int n = 3;
    for (int i = 0; i < 3; ++i) poly[i] = {xs[i], ys[i]};
    n = ClipSide(poly, n, tmp, 0, gx0, false);
    n = ClipSide(tmp, n, poly, 0, gx1, true);
    n = ClipSide(poly, n, tmp, 1, gy0, false);
    n = ClipSide(tmp, n, poly, 1, gy1, true);
    for (int i = 1; i + 1 < n; ++i)
        CoverTriangle(s, poly[0].x, poly[0].y, poly[i].x, poly[i].y, poly[i + 1].x, poly[i + 1].y);
}

// The sign of the cross product (b - a) x (c - a).
int Side(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const int64_t cross = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    return (cross > 0) - (cross < 0);
}

// The rows y0..y1 of a quad's two triangles, each handed to
// row(y, pieces, count) as its pieces side by side, left to right (two
// pieces apart are handed one by one).
template <typename Row>
void WalkQuad(const Setup* s, TriangleRows* rows, const bool* live, int64_t y0, int64_t y1, Row&& row) {
    for (int64_t y = y0; y <= y1; ++y) {
        SpanBatch::Piece pieces[2];
        int n = 0;
        for (int k = 0; k < 2; ++k) {
            if (!live[k] || y < rows[k].y0 || y > rows[k].y1) continue;
            int64_t lo, hi;
            rows[k].Next(y, &lo, &hi);
            if (lo <= hi) pieces[n++] = SpanBatch::Piece{&s[k], static_cast<int>(lo), static_cast<int>(hi)};
        }
        if (n == 2 && pieces[1].x1 + 1 == pieces[0].x0) std::swap(pieces[0], pieces[1]);
        if (n == 2 && pieces[0].x1 + 1 != pieces[1].x0) {  // apart: each on its own
            row(static_cast<int>(y), &pieces[0], 1);
            row(static_cast<int>(y), &pieces[1], 1);
        } else if (n > 0) {
            row(static_cast<int>(y), pieces, n);
        }
    }
}

// The longest row of a QuadRows: one fetch chunk.
constexpr int kQuadRow = kChunk;

// The rows of a flat, point-sampled quad, each at most kQuadRow pixels in
// one or two pieces side by side, drawn a block at a time: first every
// row's first sample positions (each a chain of dependent multiplies and
// adds, and the chains of different rows overlap), then row by row the
// samples into a row buffer and their blending (see Flush). Each piece's
// colours are the very ones a span of its own gets: when every sample of
// the row lies inside the texture, the row sampler takes the pieces' runs
// in one call, else each piece is sampled as a span.
class QuadRows {
public:
    // s: the two triangles' setups, rows: their rows (those of live ones).
    QuadRows(const Setup* s, const TriangleRows* rows, const bool* live) : s_(s), tex_(*s[0].pipe->texture) {
        for (int k = 0; k < 2; ++k)
            small_[k] = live[k] && SmallInBox(s[k], rows[k].Left(), rows[k].Right(), rows[k].y0, rows[k].y1, kQuadRow);
    }
    ~QuadRows() { Flush(); }
    QuadRows(const QuadRows&) = delete;
    QuadRows& operator=(const QuadRows&) = delete;

    void Add(int y, const SpanBatch::Piece* pieces, int count) {
        Row& r = rows_[count_++];
        r.y = y, r.x = pieces[0].x0, r.n = pieces[count - 1].x1 - r.x + 1, r.count = count;
        r.direct = true;
        for (int k = 0; k < count; ++k) {
            const Setup& piece = *pieces[k].setup;
            const int n = pieces[k].x1 - pieces[k].x0 + 1;
            r.setups[k] = &piece;
            r.at[k] = PointAt(piece, pieces[k].x0, y);
            const bool small = small_[pieces[k].setup - s_] || SmallOf(piece, r.at[k], n);
            r.direct = r.direct & InsideOf(piece, tex_, r.at[k], n) & small;
            r.runs[k] = RunOf(piece, r.at[k], n);
        }
        if (count_ == kRows) Flush();
    }

    // Each row is sampled while the one before is blended, into the other
    // of two buffers: the blend loops read texels stored a row earlier, not
    // the moment before (a wide load of words just stored by narrower
    // stores would wait on them), and the row's target pixels are asked for
    // meanwhile.
    void Flush() {
        for (int i = 0; i <= count_; ++i) {
            if (i < count_) Sample(rows_[i], buffers_[i & 1]);
            if (i > 0) Blend(rows_[i - 1], buffers_[(i - 1) & 1]);
        }
        count_ = 0;
    }

private:
    static constexpr int kRows = 32;
    struct Row {
        int y, x, n, count;
        bool direct;  // every sample inside the texture: the row sampler
        const Setup* setups[2];
        TexelPoint at[2];
        TexelRun runs[2];
    };
    void Sample(const Row& r, uint32_t* out) const {
        const Target& t = *s_[0].target;
        Prefetch(t.bits + static_cast<size_t>(r.y) * t.pitch, r.x, r.n, s_[0].bytesPerPixel);
        if (r.direct) {
            s_[0].sample.Row(tex_.texels, tex_.stride, r.runs, r.count, r.n, out);
        } else {
            for (int k = 0, offset = 0; k < r.count; offset += r.runs[k].n, ++k)
                SampleFrom(*r.setups[k], r.at[k], r.runs[k].n, out + offset);
        }
    }
    void Blend(const Row& r, const uint32_t* in) const {
        const Target& t = *s_[0].target;
        const Setup& s = s_[0];
        s.combine(t.bits + static_cast<size_t>(r.y) * t.pitch, r.x, r.n, in, s.color, s.pipe->srcBlend, s.pipe->dstBlend);
    }
    const Setup* s_;
    const Texture& tex_;
    bool small_[2];  // every span of the triangle small (SmallInBox)
    int count_ = 0;
    Row rows_[kRows];
    alignas(64) uint32_t buffers_[2][kQuadRow + kSampleRowSlack];
};

// A quad of two triangles that share an edge and lie on its two sides (a
// turned or stretched picture), drawn row by row: on each row the spans of
// the two triangles, which touch there, are blended as one. Every pixel
// gets what the triangle drawn alone gives it: each triangle covers its own
// pixels by the top-left rule, its colours fetched from the start of its
// own span with its own planes; the two cover different pixels (they lie on
// opposite sides of the shared edge, whose pixel centres the rule gives to
// one of them), so their order does not matter. Returns false, having drawn
// nothing, when the pair is no such quad.
bool DrawQuad(const Setup* s, const double* xs, const double* ys) {
    if (s[0].flat != s[1].flat || (s[0].flat && s[0].color != s[1].color)) return false;
    if (!InsideGuardBand(*s[0].target, xs, ys, 6)) return false;
    int64_t X[6], Y[6];
    for (int i = 0; i < 6; ++i) X[i] = Snap(xs[i]), Y[i] = Snap(ys[i]);
    int sharedFirst = 0, sharedSecond = 0, count = 0;  // bit masks of the shared corners
    for (int i = 0; i < 3; ++i)
        for (int j = 3; j < 6; ++j)
            if (X[i] == X[j] && Y[i] == Y[j]) sharedFirst |= 1 << i, sharedSecond |= 1 << (j - 3), ++count;
    if (count != 2 || __builtin_popcount(sharedFirst) != 2 || __builtin_popcount(sharedSecond) != 2) return false;
    int b = -1, c = -1, a = 0, d = 3;
    for (int i = 0; i < 3; ++i) {
        if (sharedFirst & (1 << i)) (b < 0 ? b : c) = i;
        else a = i;
        if (!(sharedSecond & (1 << i))) d = 3 + i;
    }
    const int sideA = Side(X[b], Y[b], X[c], Y[c], X[a], Y[a]), sideD = Side(X[b], Y[b], X[c], Y[c], X[d], Y[d]);
    if (sideA == 0 || sideD == 0 || sideA == sideD) return false;

    TriangleRows rows[2];
    bool live[2];
    for (int k = 0; k < 2; ++k)
        live[k] = rows[k].Start(*s[0].target, xs[3 * k], ys[3 * k], xs[3 * k + 1], ys[3 * k + 1], xs[3 * k + 2],
                                ys[3 * k + 2]);
    if (!live[0] && !live[1]) return true;
    const int64_t y0 = live[0] && live[1] ? std::min(rows[0].y0, rows[1].y0) : rows[live[0] ? 0 : 1].y0;
    const int64_t y1 = live[0] && live[1] ? std::max(rows[0].y1, rows[1].y1) : rows[live[0] ? 0 : 1].y1;
    // A flat, point-sampled quad whose rows fit the row buffer (and so each
    // piece one fetch chunk, as a span's) is drawn row by row.
    const Pipeline& pipe = *s[0].pipe;
    const int64_t width = (*std::max_element(X, X + 6) - *std::min_element(X, X + 6)) / kSub + 2;
    if (s[0].flat && pipe.texture && !pipe.linear && width <= kQuadRow) {
        QuadRows quad(s, rows, live);
        WalkQuad(s, rows, live, y0, y1,
                 [&](int y, const SpanBatch::Piece* pieces, int count) { quad.Add(y, pieces, count); });
        return true;
    }
    SpanBatch batch(s[0]);
    WalkQuad(s, rows, live, y0, y1,
             [&](int y, const SpanBatch::Piece* pieces, int count) { batch.AddRow(y, pieces, count); });
    return true;
}
}  // namespace

void DrawTriangle(const Target& target, const Pipeline& pipe, const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex v[3] = {a, b, c};
    Setup s;
    double xs[3], ys[3];
    if (SetUpTriangle(&s, target, pipe, PickLoops(target, pipe), v, xs, ys)) DrawSetUpTriangle(s, xs, ys);
}

bool DrawTrianglePair(const Target& target, const Pipeline& pipe, const Vertex* first, const Vertex* second) {
    const Loops& loops = PickLoops(target, pipe);
    if (pipe.fastPaths && DrawAlignedRectangle(target, pipe, loops, first, second)) return true;
    Setup s[2];
    double xs[6], ys[6];
    const bool drawn[2] = {SetUpTriangle(&s[0], target, pipe, loops, first, xs, ys),
                           SetUpTriangle(&s[1], target, pipe, loops, second, xs + 3, ys + 3)};
    if (pipe.fastPaths && drawn[0] && drawn[1] && DrawQuad(s, xs, ys)) return false;
    for (int k = 0; k < 2; ++k)
        if (drawn[k]) DrawSetUpTriangle(s[k], xs + 3 * k, ys + 3 * k);
    return false;
}

namespace {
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

void DrawPoint(const Target& target, const Pipeline& pipe, const Vertex& p) {
    if (!Finite(p)) return;
    Setup s;
    if (!PrepareSetup(&s, target, pipe, PickLoops(target, pipe), &p, 1)) return;
    const double px = std::floor(p.x + 0.5), py = std::floor(p.y + 0.5);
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
    if (len == 0) return;
    // Pixels whose centre lies in [start, end) along the major axis.
    double first = std::ceil(std::min(major0, major1) - 0.5), last = std::ceil(std::max(major0, major1) - 0.5) - 1;
    const double limit0 = xMajor ? target.clipX0 : target.clipY0, limit1 = (xMajor ? target.clipX1 : target.clipY1) - 1;
    first = std::max(first, limit0);
    last = std::min(last, limit1);
    const double tw = pipe.texture ? pipe.texture->width : 1, th = pipe.texture ? pipe.texture->height : 1;
    for (double m = first; m <= last; m += 1) {
        const double f = (m - major0) / len;
        const double minor = (xMajor ? a.y + dy * f : a.x + dx * f);
        const double pm = std::floor(minor + 0.5);
        const int px = static_cast<int>(xMajor ? m : std::max(-1.0, std::min(pm, 1e6)));
        const int py = static_cast<int>(xMajor ? std::max(-1.0, std::min(pm, 1e6)) : m);
        DrawOnePixel(s, px, py, (a.u + (b.u - a.u) * f) * tw, (a.v + (b.v - a.v) * f) * th,
                     LerpColor(a.color, b.color, f));
    }
}

}  // namespace raster
