// The rasterizer's fixed-point set-up (see raster.h for its rules): vertex
// snapping, the roundings it is built on without library calls, 16.16 texel
// coordinates, attribute planes and exact row-by-row division. Internal to
// the rasterizer's files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace raster {
namespace detail {

constexpr int kSubBits = 8;  // vertex snapping: 1/256 pixel
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr double kGuard = 4096.0;  // guard band around the target, pixels
constexpr int kChunk = 256;        // span pieces fetched at a time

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

inline bool MakePlane(Plane* p, const Basis& b, const double* as) {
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

}  // namespace detail
}  // namespace raster
