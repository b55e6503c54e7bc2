// The blend loops with AVX-512 (32 pixels of 16-bit channels a step, BW for
// the 16-bit lanes), chosen at run time on machines that have it.

#include "platform/ddraw/raster_blend.h"

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq"))), apply_to = function)
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,prefer-vector-width=512")
#endif

#define QOR_RASTER_ISA avx512
#include "platform/ddraw/raster_blend_loops.h"

namespace raster {
namespace avx512 {

// Sixteen texels a step, gathered (see the AVX2 sampler). GCC 12 warns
// about its own AVX-512 intrinsics, which start from an undefined vector.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void SampleRun(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
    int i = 0;
#if defined(__x86_64__)
    if (n >= 16) {
        const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m512i w = _mm512_set1_epi32(stride);
        __m512i uu = _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(lane, _mm512_set1_epi32(du)));
        __m512i vv = _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv)));
        const __m512i su = _mm512_slli_epi32(_mm512_set1_epi32(du), 4), sv = _mm512_slli_epi32(_mm512_set1_epi32(dv), 4);
        for (; i + 16 <= n; i += 16) {
            const __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vv, 16), w), _mm512_srai_epi32(uu, 16));
            _mm512_storeu_si512(out + i, _mm512_i32gather_epi32(at, texels, 4));
            uu = _mm512_add_epi32(uu, su);
            vv = _mm512_add_epi32(vv, sv);
        }
    }
#endif
    for (; i < n; ++i) out[i] = SampleAt(texels, stride, u, v, du, dv, i);
}
#pragma GCC diagnostic pop

}  // namespace avx512
}  // namespace raster

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute pop
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC pop_options
#endif
