// The blend loops with AVX-512 (32 pixels of 16-bit channels a step, BW for
// the 16-bit lanes), chosen at run time on machines that have it.

#define QOR_RASTER_UNINSTRUMENTED
#include "platform/ddraw/raster_blend.h"

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))), apply_to = function)
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,prefer-vector-width=512")
#endif

#define QOR_RASTER_BLOCK 32
#define QOR_RASTER_ISA avx512
#include "platform/ddraw/raster_blend_loops.h"

namespace raster {
namespace avx512 {

// Sixteen texels a step, gathered (see the AVX2 sampler). GCC 12 warns
// about its own AVX-512 intrinsics, which start from an undefined vector.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
void SampleRun(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
#if defined(__x86_64__)
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i w = _mm512_set1_epi32(stride);
    __m512i uu = _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(lane, _mm512_set1_epi32(du)));
    __m512i vv = _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv)));
    const __m512i su = _mm512_slli_epi32(_mm512_set1_epi32(du), 4), sv = _mm512_slli_epi32(_mm512_set1_epi32(dv), 4);
    for (int i = 0; i < n; i += 16) {
        // The last step's lanes past the run neither load nor store: their
        // coordinates may lie outside the texture.
        const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vv, 16), w), _mm512_srai_epi32(uu, 16));
        _mm512_mask_storeu_epi32(out + i, live,
                                 _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, at, texels, 4));
        uu = _mm512_add_epi32(uu, su);
        vv = _mm512_add_epi32(vv, sv);
    }
#else
    for (int i = 0; i < n; ++i) out[i] = SampleAt(texels, stride, u, v, du, dv, i);
#endif
}

// Sixteen texels a step, each lane from its run (see the AVX2 SampleRow).
void SampleRow(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out) {
#if defined(__x86_64__)
    const RowRuns row = RowRunsOf(runs, count);
    const TexelRun &a = row.first, &b = row.second;
    const int n0 = a.n, n = row.n;
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i w = _mm512_set1_epi32(stride);
    auto start = [&lane](int32_t origin, int32_t step) {
        return _mm512_add_epi32(_mm512_set1_epi32(origin), _mm512_mullo_epi32(lane, _mm512_set1_epi32(step)));
    };
    __m512i ua = start(a.u, a.du), va = start(a.v, a.dv), ub = start(b.u, b.du), vb = start(b.v, b.dv);
    const __m512i sua = _mm512_slli_epi32(_mm512_set1_epi32(a.du), 4), sva = _mm512_slli_epi32(_mm512_set1_epi32(a.dv), 4);
    const __m512i sub = _mm512_slli_epi32(_mm512_set1_epi32(b.du), 4), svb = _mm512_slli_epi32(_mm512_set1_epi32(b.dv), 4);
    const __m512i lastOfFirst = _mm512_set1_epi32(n0 - 1), sixteen = _mm512_set1_epi32(16);
    __m512i at = lane;  // the lanes' places in the row
    for (int i = 0; i < n; i += 16) {
        const __mmask16 live = n - i >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - i)) - 1);
        const __mmask16 second = _mm512_cmpgt_epi32_mask(at, lastOfFirst);
        const __m512i uu = _mm512_mask_blend_epi32(second, ua, ub), vv = _mm512_mask_blend_epi32(second, va, vb);
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vv, 16), w), _mm512_srai_epi32(uu, 16));
        _mm512_mask_storeu_epi32(out + i, live, _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), live, index, texels, 4));
        ua = _mm512_add_epi32(ua, sua), va = _mm512_add_epi32(va, sva);
        ub = _mm512_add_epi32(ub, sub), vb = _mm512_add_epi32(vb, svb);
        at = _mm512_add_epi32(at, sixteen);
    }
#else
    SampleRunsInTurn(texels, stride, runs, count, out);
#endif
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace avx512
}  // namespace raster

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute pop
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC pop_options
#endif
