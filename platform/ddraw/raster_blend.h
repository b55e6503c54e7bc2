// The rasterizer's blend loops and texel samplers, compiled once per
// instruction set (see raster_blend_loops.h): what raster.cpp needs to pick
// one.
#pragma once

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/ddraw/d3d_blend.h"
#include "platform/ddraw/pixel_layout.h"

// The blend loops' functions: uninstrumented in the wide sets' files (see
// raster_blend_loops.h). Outside a sanitizer build it changes nothing.
#if defined(QOR_RASTER_UNINSTRUMENTED) && defined(__GNUC__) && !defined(__clang__)
#define QOR_RASTER_LOOP __attribute__((no_sanitize("address", "undefined")))
#else
#define QOR_RASTER_LOOP
#endif

namespace raster {

// Rounded x / 255 for 0 <= x <= 65535; larger x give 255 or more. This is
// (y x 257) / 65536 with y = x + 128, written as (y + y / 256) / 256.
QOR_RASTER_LOOP inline uint32_t Div255(uint32_t x) {
    const uint32_t y = x + 128;
    return (y + (y >> 8)) >> 8;
}

QOR_RASTER_LOOP inline uint32_t Sat(uint32_t x) { return x > 255 ? 255 : x; }

// Normal: SRCALPHA, INVSRCALPHA. Additive: SRCALPHA with ONE or DESTALPHA
// (1 on our targets). Generic: any other pair, with the factors fixed at
// compile time for the pairs the pictures use.
enum class BlendKind { None, Normal, Additive, Generic };

// Modulates (optionally) by a colour, blends and writes n pixels of a row
// from column x0: (row, x0, n, source colours, colour, source factor,
// destination factor).
typedef void (*CombineFn)(uint8_t*, int, int, const uint32_t*, uint32_t, uint32_t, uint32_t);

// Point samples of n texels (texels, stride in words) in a run that stays
// inside the texture, starting at (u, v) in 16.16 texel units and stepping
// (du, dv): out[i] = texel ((u + i du) >> 16, (v + i dv) >> 16).
typedef void (*SampleFn)(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
                         uint32_t* out);

// A run of n point samples inside the texture for SampleRow: from (u, v)
// in 16.16 texel units, stepping (du, dv), as SampleFn takes them.
struct TexelRun {
    int32_t u, v, du, dv;
    int n;
};

// The point samples of one or two runs side by side (count 1 or 2; the
// two pieces of a row of a quad, each of its own triangle) to out[0, n0 +
// n1), each run's as SampleFn gives them. Up to kSampleRowSlack words of out
// past them may be overwritten.
typedef void (*SampleRowFn)(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out);
constexpr int kSampleRowSlack = 16;

// out[i] = last[-i] for i < n: a texel row read backwards.
typedef void (*ReverseFn)(const uint32_t* last, int n, uint32_t* out);

// The loops of one instruction set: PickCombine for a target layout (16- or
// 32-bit), a blend kind with its factors, and colour modulation (null for a
// layout without loops); SampleRun; SampleRow; ReverseRun.
#define QOR_RASTER_DECLARE_LOOPS(isa)                                                               \
    namespace isa {                                                                                 \
    CombineFn PickCombine(PixelLayout layout, BlendKind kind, uint32_t sf, uint32_t df, bool mod); \
    void SampleRun(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,   \
                   uint32_t* out);                                                                  \
    void SampleRow(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out);   \
    void ReverseRun(const uint32_t* last, int n, uint32_t* out);                                    \
    }
QOR_RASTER_DECLARE_LOOPS(sse2)
QOR_RASTER_DECLARE_LOOPS(avx2)
QOR_RASTER_DECLARE_LOOPS(avx512)
#undef QOR_RASTER_DECLARE_LOOPS

}  // namespace raster
