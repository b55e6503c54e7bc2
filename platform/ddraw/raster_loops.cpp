// The rasterizer's choice of loops (see raster_loops.h) and of instruction
// sets.

#include "platform/ddraw/raster_loops.h"

namespace raster {
namespace detail {
namespace {

// Chooses the functions a draw runs with: blend loops, samplers and reversers, each as a narrow
// and a wide one taken from the SSE2, AVX2 or AVX-512 namespace. PickLoops gathers them through
// PickCombine, PickSample and PickReverse and keeps the result per thread until its key changes.
// ForceInstructionSet sets g_forced, which replaces both the narrow and the wide choice and is
// part of that key, so the next PickLoops notices the change.
BlendKind KindOf(const Pipeline& p) {
    if (!p.blend) return BlendKind::None;
    if (p.srcBlend == D3DBLEND_SRCALPHA && p.dstBlend == D3DBLEND_INVSRCALPHA) return BlendKind::Normal;
    if (p.srcBlend == D3DBLEND_SRCALPHA && (p.dstBlend == D3DBLEND_DESTALPHA || p.dstBlend == D3DBLEND_ONE))
        return BlendKind::Additive;
    // Other factor pairs have no kind of their own, which is why the raw factors travel on to the
    // loops beside the kind.
    return BlendKind::Generic;
}

// The wide loops' instruction set: the widest the machine has, or the one
// forced (then for every span).
InstructionSet g_widest = InstructionSet::Auto;  // Auto: not looked up yet
// Auto means nothing is forced. Only ForceInstructionSet writes it, after asking Supports, so the
// pickers use it without a check.
InstructionSet g_forced = InstructionSet::Auto;
InstructionSet Widest() {
    if (g_widest == InstructionSet::Auto)
        g_widest = Supports(InstructionSet::AVX512) ? InstructionSet::AVX512
                   : Supports(InstructionSet::AVX2) ? InstructionSet::AVX2
                                                    : InstructionSet::SSE2;
    return g_widest;
}

// The default case also takes Auto, but the pickers have resolved that to a real set before they
// call.
CombineFn LoopsOf(InstructionSet set, PixelLayout layout, BlendKind b, uint32_t sf, uint32_t df, bool mod) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::PickCombine(layout, b, sf, df, mod);
        case InstructionSet::AVX2: return avx2::PickCombine(layout, b, sf, df, mod);
        default: return sse2::PickCombine(layout, b, sf, df, mod);
    }
}

SampleFn SamplerOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::SampleRun;
        case InstructionSet::AVX2: return avx2::SampleRun;
        default: return sse2::SampleRun;
    }
}

SampleRowFn RowSamplerOf(InstructionSet set) {
    switch (set) {
        case InstructionSet::AVX512: return avx512::SampleRow;
        case InstructionSet::AVX2: return avx2::SampleRow;
        default: return sse2::SampleRow;
    }
}

Sampler PickSample() {
    const InstructionSet wide = g_forced != InstructionSet::Auto ? g_forced : Widest();
    // With nothing forced, an AVX-512 machine samples short runs with AVX2; on lesser machines
    // narrow and wide are the same set.
    const InstructionSet narrow =
        g_forced != InstructionSet::Auto || wide != InstructionSet::AVX512 ? wide : InstructionSet::AVX2;
    return Sampler{SamplerOf(narrow), SamplerOf(wide), RowSamplerOf(narrow), RowSamplerOf(wide)};
}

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

}  // namespace

Combiner PickCombine(PixelLayout layout, const Pipeline& p, bool mod) {
    const BlendKind b = KindOf(p);
    const InstructionSet wide = g_forced != InstructionSet::Auto ? g_forced : Widest();
    // Unlike the samplers, short spans fall back to SSE2 on every machine: with AVX2, 15 pixels
    // blend with SSE2 and 16 with AVX2.
    const InstructionSet narrow = g_forced != InstructionSet::Auto ? g_forced : InstructionSet::SSE2;
    return Combiner{LoopsOf(narrow, layout, b, p.srcBlend, p.dstBlend, mod),
                    LoopsOf(wide, layout, b, p.srcBlend, p.dstBlend, mod)};
}

namespace {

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
    // Tells an entry never filled from one whose key happens to match, so it is tested before the
    // key.
    bool valid = false;
    LoopsKey key;
    Loops loops;
};
thread_local LastLoops t_lastLoops;

}  // namespace

// The reference points into this thread's entry, which the next call with another key overwrites;
// PrepareSetup copies what it needs.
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

}  // namespace detail

using detail::g_forced;

bool Supports(InstructionSet set) {
    switch (set) {
        case InstructionSet::Auto:
        case InstructionSet::SSE2: return true;
#if defined(__x86_64__) && defined(__GNUC__)
        case InstructionSet::AVX2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
        // All four extensions must be present; a machine with only some of them is treated as AVX2
        // at best.
        case InstructionSet::AVX512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
#endif
        // On other compilers or processors the AVX cases are not compiled and end here, so Widest
        // settles on SSE2 and forcing a wider set is refused.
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
    // A refusal leaves the earlier choice in force. Auto always passes, and so lifts a forced set.
    if (!Supports(set)) return false;
    g_forced = set;
    return true;
}

}  // namespace raster
