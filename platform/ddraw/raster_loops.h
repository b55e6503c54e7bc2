// The rasterizer's choice of loops (see raster.h): the blend loops, texel
// samplers and row reversers of one draw, picked by the target's layout, the
// blend factors, colour modulation and the instruction set, and for each
// span by its length. Internal to the rasterizer's files.
#pragma once

#include "platform/ddraw/raster.h"
#include "platform/ddraw/raster_blend.h"

namespace raster {
namespace detail {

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

// Reversed copies of texel rows: the wide set's for long rows.
struct Reverser {
    ReverseFn narrow = nullptr, wide = nullptr;
    void operator()(const uint32_t* last, int n, uint32_t* out) const { (n >= kWideSpan ? wide : narrow)(last, n, out); }
};

// The loops a draw's primitives use, picked once per draw.
struct Loops {
    Combiner mod, plain;
    Sampler sample;
    Reverser reverse;
    int bytesPerPixel;
};

// The blend loops of a pipeline on a target layout, with colour modulation
// or without.
Combiner PickCombine(PixelLayout layout, const Pipeline& p, bool mod);

// The loops of a draw (kept from the draw before when they are the same).
const Loops& PickLoops(const Target& target, const Pipeline& pipe);

}  // namespace detail
}  // namespace raster
