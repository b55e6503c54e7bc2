// The blend loops, included by one source file per instruction set after
// it has named its namespace (QOR_RASTER_ISA) and switched the compiler's
// target: the same code, vectorised as wide as the set allows. Everything
// here lives in that namespace, so the sets' copies never mix at link time.
// No header is included from here: library code included under a wider
// target would be emitted with it and could be shared with callers built
// for the baseline.
#ifndef QOR_RASTER_ISA
#error "define QOR_RASTER_ISA before including raster_blend_loops.h"
#endif

// Vectorised in every build, as the release build does at -O3: the tests
// must check the vector code the game runs. Their builds are instrumented
// by the sanitizers, which keep loops from vectorising; the wide sets'
// source files (QOR_RASTER_UNINSTRUMENTED) leave the loops uninstrumented,
// while the SSE2 build of the same loops keeps the checks of every access.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-loop-vectorize", "vect-cost-model=dynamic")
#endif

namespace raster {
namespace QOR_RASTER_ISA {

// The pixels of the blend loops' blocks: a vector of 16-bit channels.
#if defined(QOR_RASTER_BLOCK)
constexpr int kBlendBlock = QOR_RASTER_BLOCK;
#else
constexpr int kBlendBlock = 8;
#endif

// The same for x <= 65407 (every product or blend sum of two 0..255 pairs)
// in 16-bit steps, which the compiler turns into 16-bit vector lanes:
// Div255w(x) = Div255Ahead(x) / 256.
QOR_RASTER_LOOP inline uint16_t Div255Ahead(uint32_t x) {
    const uint16_t y = static_cast<uint16_t>(x + 128);
    return static_cast<uint16_t>(y + (y >> 8));
}
QOR_RASTER_LOOP inline uint16_t Div255w(uint32_t x) { return static_cast<uint16_t>(Div255Ahead(x) >> 8); }

// The target formats: channels 0..255 out of a raw pixel by shifting, and
// back by truncation.
template <PixelLayout L>
struct Format;

template <>
struct Format<PixelLayout::RGB565> {
    using Raw = uint16_t;
    QOR_RASTER_LOOP static void Unpack(Raw p, uint16_t& r, uint16_t& g, uint16_t& b) {
        r = static_cast<uint16_t>((p >> 8) & 0xF8);
        g = static_cast<uint16_t>((p >> 3) & 0xFC);
        b = static_cast<uint16_t>((p << 3) & 0xF8);
    }
    QOR_RASTER_LOOP static Raw Pack(uint32_t r, uint32_t g, uint32_t b) {
        return static_cast<Raw>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    // Pack(z / 256 ...) for z = Div255Ahead(x): the shifts folded.
    QOR_RASTER_LOOP static Raw PackAhead(uint16_t zr, uint16_t zg, uint16_t zb) {
        return static_cast<Raw>((zr & 0xF800) | ((zg >> 5) & 0x07E0) | (zb >> 11));
    }
};

template <>
struct Format<PixelLayout::RGB555> {
    using Raw = uint16_t;
    QOR_RASTER_LOOP static void Unpack(Raw p, uint16_t& r, uint16_t& g, uint16_t& b) {
        r = static_cast<uint16_t>(((p >> 10) & 31) << 3);
        g = static_cast<uint16_t>(((p >> 5) & 31) << 3);
        b = static_cast<uint16_t>((p & 31) << 3);
    }
    QOR_RASTER_LOOP static Raw Pack(uint32_t r, uint32_t g, uint32_t b) {
        return static_cast<Raw>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
    QOR_RASTER_LOOP static Raw PackAhead(uint16_t zr, uint16_t zg, uint16_t zb) { return Pack(zr >> 8, zg >> 8, zb >> 8); }
};

// 32-bit targets: the top byte is cleared wherever a pixel is written.
template <>
struct Format<PixelLayout::XRGB8888> {
    using Raw = uint32_t;
    QOR_RASTER_LOOP static void Unpack(Raw p, uint16_t& r, uint16_t& g, uint16_t& b) {
        r = static_cast<uint16_t>((p >> 16) & 255);
        g = static_cast<uint16_t>((p >> 8) & 255);
        b = static_cast<uint16_t>(p & 255);
    }
    QOR_RASTER_LOOP static Raw Pack(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }
    QOR_RASTER_LOOP static Raw PackAhead(uint16_t zr, uint16_t zg, uint16_t zb) { return Pack(zr >> 8, zg >> 8, zb >> 8); }
};

// One blend factor for one channel: s and d are the source and destination
// colours (channel values and alphas 0..255).
QOR_RASTER_LOOP inline uint32_t Factor(uint32_t f, uint32_t sc, uint32_t sa, uint32_t dc, uint32_t da) {
    switch (f) {
        case D3DBLEND_ZERO: return 0;
        case D3DBLEND_ONE: return 255;
        case D3DBLEND_SRCCOLOR: return sc;
        case D3DBLEND_INVSRCCOLOR: return 255 - sc;
        case D3DBLEND_SRCALPHA: return sa;
        case D3DBLEND_INVSRCALPHA: return 255 - sa;
        case D3DBLEND_DESTALPHA: return da;
        case D3DBLEND_INVDESTALPHA: return 255 - da;
        case D3DBLEND_DESTCOLOR: return dc;
        case D3DBLEND_INVDESTCOLOR: return 255 - dc;
        default: return 255;
    }
}

QOR_RASTER_LOOP inline uint32_t GenericChannel(uint32_t sf, uint32_t df, uint32_t sc, uint32_t sa, uint32_t dc) {
    const uint32_t da = 255;  // no target holds alpha
    const uint32_t v = sc * Factor(sf, sc, sa, dc, da) + dc * Factor(df, sc, sa, dc, da);
    return Sat(v > 65535 ? 255 : Div255(v));
}

// The colour a source texel is modulated by (0..255 channels) and the blend
// factors of a Generic kind. The loops take it by value: their own copy
// lives in registers, where a reference would be read again for every
// pixel (the pixels written might alias it), keeping the loop from
// vectorising.
struct Blending {
    uint16_t ca, cr, cg, cb;
    uint32_t fs, fd;
};

// Modulates (optionally) the texel by the colour and blends it onto the
// target pixel `old`: the pixel written. SF and DF are the blend factors of a
// Generic kind, 0 when they are only known at run time.
template <PixelLayout L, BlendKind B, bool Mod, uint32_t SF, uint32_t DF>
QOR_RASTER_LOOP inline typename Format<L>::Raw BlendPixel(typename Format<L>::Raw old, uint32_t texel, Blending k) {
    using F = Format<L>;
    using Raw = typename F::Raw;
    const uint32_t fs = SF ? SF : k.fs, fd = DF ? DF : k.fd;
    // The channels out of the texel's two 16-bit halves.
    const uint16_t high = static_cast<uint16_t>(texel >> 16), low = static_cast<uint16_t>(texel);
    uint16_t sa = static_cast<uint16_t>(high >> 8), sr = static_cast<uint16_t>(high & 255),
             sg = static_cast<uint16_t>(low >> 8), sb = static_cast<uint16_t>(low & 255);
    if constexpr (Mod) {
        sa = Div255w(sa * k.ca);
        sr = Div255w(sr * k.cr);
        sg = Div255w(sg * k.cg);
        sb = Div255w(sb * k.cb);
    }
    if constexpr (B == BlendKind::None) {
        (void)old, (void)fs, (void)fd;
        return F::Pack(sr, sg, sb);
    } else {
        uint16_t dr, dg, db;
        F::Unpack(old, dr, dg, db);
        Raw out;
        if constexpr (B == BlendKind::Normal) {
            const uint16_t ia = static_cast<uint16_t>(255 - sa);
            out = F::PackAhead(Div255Ahead(sr * sa + dr * ia), Div255Ahead(sg * sa + dg * ia),
                               Div255Ahead(sb * sa + db * ia));
        } else if constexpr (B == BlendKind::Additive) {
            out = F::Pack(Sat(Div255w(sr * sa) + dr), Sat(Div255w(sg * sa) + dg), Sat(Div255w(sb * sa) + db));
        } else {
            out = F::Pack(GenericChannel(fs, fd, sr, sa, dr), GenericChannel(fs, fd, sg, sa, dg),
                          GenericChannel(fs, fd, sb, sa, db));
        }
        // With SRCALPHA as the source factor an alpha of 0 leaves the pixel
        // as it was. On 5-6-5 the formula gives that by itself (every bit
        // of the pixel is read back and rewritten); elsewhere the pixel
        // keeps bits the formula would clear.
        if constexpr (B == BlendKind::Generic || L == PixelLayout::RGB565) {
            return out;
        } else {
            return sa == 0 ? old : out;
        }
    }
}

// n pixels blended in place, or from `in` to `out` apart.
template <PixelLayout L, BlendKind B, bool Mod, uint32_t SF, uint32_t DF>
QOR_RASTER_LOOP inline void BlendRun(typename Format<L>::Raw* __restrict dst, int n, const uint32_t* __restrict src,
                                     Blending k) {
    for (int i = 0; i < n; ++i) dst[i] = BlendPixel<L, B, Mod, SF, DF>(dst[i], src[i], k);
}
template <PixelLayout L, BlendKind B, bool Mod, uint32_t SF, uint32_t DF>
QOR_RASTER_LOOP inline void BlendRun(typename Format<L>::Raw* __restrict out, const typename Format<L>::Raw* __restrict in,
                                     int n, const uint32_t* __restrict src, Blending k) {
    for (int i = 0; i < n; ++i) out[i] = BlendPixel<L, B, Mod, SF, DF>(in[i], src[i], k);
}

// Spans of at least W pixels in whole blocks of W: the blocks from the start,
// then one more ending at the span's end, over pixels the blocks before
// have written already. That last block is blended first, aside, from the
// pixels as they are before the span, and copied in at the end: it writes
// its pixels with the very values the blocks before gave them, as each
// pixel's result depends on its old value and its texel alone. (W is the
// set's vector of 16-bit channels: a block is one step of its loop.)
template <PixelLayout L, BlendKind B, bool Mod, uint32_t SF, uint32_t DF, int W>
QOR_RASTER_LOOP void BlendSpan(typename Format<L>::Raw* dst, int n, const uint32_t* __restrict src, Blending k) {
    using Raw = typename Format<L>::Raw;
    if (n < W) return BlendRun<L, B, Mod, SF, DF>(dst, n, src, k);
    Raw last[W];
    const int m = n / W * W;
    if (m != n) BlendRun<L, B, Mod, SF, DF>(last, dst + n - W, W, src + n - W, k);
    BlendRun<L, B, Mod, SF, DF>(dst, m, src, k);
    if (m != n) __builtin_memcpy(dst + n - W, last, sizeof last);
}

// Modulates (optionally) by the colour, blends and writes n pixels starting
// at column x0. The loops hold no branch and work on 16-bit channels, so the
// compiler vectorises them. SF and DF are the blend factors of a Generic
// kind, 0 when they are only known at run time.
template <PixelLayout L, BlendKind B, bool Mod, uint32_t SF = 0, uint32_t DF = 0>
QOR_RASTER_LOOP void Combine(uint8_t* row, int x0, int n, const uint32_t* __restrict src, uint32_t color, uint32_t sf, uint32_t df) {
    using Raw = typename Format<L>::Raw;
    const Blending k{static_cast<uint16_t>(color >> 24), static_cast<uint16_t>((color >> 16) & 255),
                     static_cast<uint16_t>((color >> 8) & 255), static_cast<uint16_t>(color & 255), sf, df};
    BlendSpan<L, B, Mod, SF, DF, kBlendBlock>(reinterpret_cast<Raw*>(row) + x0, n, src, k);
}

template <PixelLayout L, BlendKind B, uint32_t SF = 0, uint32_t DF = 0>
CombineFn PickVariant(bool mod) {
    return mod ? Combine<L, B, true, SF, DF> : Combine<L, B, false, SF, DF>;
}

template <PixelLayout L>
CombineFn PickForLayout(BlendKind b, uint32_t sf, uint32_t df, bool mod) {
    switch (b) {
        case BlendKind::None: return PickVariant<L, BlendKind::None>(mod);
        case BlendKind::Normal: return PickVariant<L, BlendKind::Normal>(mod);
        case BlendKind::Additive: return PickVariant<L, BlendKind::Additive>(mod);
        default:
            if (sf == D3DBLEND_ONE && df == D3DBLEND_INVSRCALPHA)
                return PickVariant<L, BlendKind::Generic, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA>(mod);
            if (sf == D3DBLEND_ZERO && df == D3DBLEND_INVSRCALPHA)
                return PickVariant<L, BlendKind::Generic, D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA>(mod);
            return PickVariant<L, BlendKind::Generic>(mod);
    }
}

CombineFn PickCombine(PixelLayout layout, BlendKind b, uint32_t sf, uint32_t df, bool mod) {
    switch (layout) {
        case PixelLayout::RGB565: return PickForLayout<PixelLayout::RGB565>(b, sf, df, mod);
        case PixelLayout::RGB555: return PickForLayout<PixelLayout::RGB555>(b, sf, df, mod);
        case PixelLayout::XRGB8888:
        case PixelLayout::ARGB8888:
            return PickForLayout<PixelLayout::XRGB8888>(b, sf, df, mod);
        default: return nullptr;
    }
}

// The loop vectorises with a reversing shuffle of the set's width.
QOR_RASTER_LOOP void ReverseRun(const uint32_t* __restrict last, int n, uint32_t* __restrict out) {
    for (int i = 0; i < n; ++i) out[i] = last[-i];
}

// One texel of a sampled run (the vector samplers' tail).
inline uint32_t SampleAt(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int i) {
    return texels[((v + dv * i) >> 16) * stride + ((u + du * i) >> 16)];
}

// A row's runs for the vector samplers, whose lanes take their places in
// the row from its start: the first run, n0 = first.n texels, and the
// second (the first again for a row of one run, whose lanes are then all
// past the row) with its origin moved back by n0 steps, so that lane i of
// the row samples second at i - n0. The words wrap back exactly for the
// lanes in the run; n: the texels in all.
struct RowRuns {
    TexelRun first, second;
    int n;
};
inline RowRuns RowRunsOf(const TexelRun* runs, int count) {
    RowRuns row{runs[0], runs[count - 1], count > 1 ? runs[0].n + runs[1].n : runs[0].n};
    const uint32_t n0 = static_cast<uint32_t>(runs[0].n);
    row.second.u = static_cast<int32_t>(static_cast<uint32_t>(row.second.u) - static_cast<uint32_t>(row.second.du) * n0);
    row.second.v = static_cast<int32_t>(static_cast<uint32_t>(row.second.v) - static_cast<uint32_t>(row.second.dv) * n0);
    return row;
}

// The runs of a row one after the other, texel by texel (the baseline's
// SampleRow).
inline void SampleRunsInTurn(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out) {
    for (int k = 0; k < count; ++k) {
        const TexelRun& r = runs[k];
        for (int i = 0; i < r.n; ++i) *out++ = SampleAt(texels, stride, r.u, r.v, r.du, r.dv, i);
    }
}

}  // namespace QOR_RASTER_ISA
}  // namespace raster
