// The blend loops with AVX2 (16 pixels of 16-bit channels a step), chosen at
// run time on machines that have it; the program itself stays on the x86-64
// baseline.

#define QOR_RASTER_UNINSTRUMENTED
#include "platform/ddraw/raster_blend.h"

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define QOR_RASTER_BLOCK 16
#define QOR_RASTER_ISA avx2
#include "platform/ddraw/raster_blend_loops.h"

namespace raster {
namespace avx2 {

// Eight texels a step, gathered: the lanes' coordinates step by 8 (du, dv),
// wrapping as 32-bit words do (only lanes past the run can).
void SampleRun(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
#if defined(__x86_64__)
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), w = _mm256_set1_epi32(stride);
    __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
    __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
    const __m256i su = _mm256_slli_epi32(_mm256_set1_epi32(du), 3), sv = _mm256_slli_epi32(_mm256_set1_epi32(dv), 3);
    for (int i = 0; i < n; i += 8) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), w), _mm256_srai_epi32(uu, 16));
        if (n - i >= 8) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                                _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), at, 4));
        } else {
            // The last step's lanes past the run neither load nor store:
            // their coordinates may lie outside the texture.
            const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
            const __m256i got = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(texels),
                                                            at, live, 4);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), live, got);
        }
        uu = _mm256_add_epi32(uu, su);
        vv = _mm256_add_epi32(vv, sv);
    }
#else
    for (int i = 0; i < n; ++i) out[i] = SampleAt(texels, stride, u, v, du, dv, i);
#endif
}

// Eight texels a step as SampleRun gathers them, each lane from the run its
// place in the row falls in (see RowRunsOf). The last step's lanes past the
// row load nothing and store zero into the slack.
void SampleRow(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out) {
#if defined(__x86_64__)
    const RowRuns row = RowRunsOf(runs, count);
    const TexelRun &a = row.first, &b = row.second;
    const int n0 = a.n, n = row.n;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), w = _mm256_set1_epi32(stride);
    auto start = [&lane](int32_t origin, int32_t step) {
        return _mm256_add_epi32(_mm256_set1_epi32(origin), _mm256_mullo_epi32(lane, _mm256_set1_epi32(step)));
    };
    __m256i ua = start(a.u, a.du), va = start(a.v, a.dv), ub = start(b.u, b.du), vb = start(b.v, b.dv);
    const __m256i sua = _mm256_slli_epi32(_mm256_set1_epi32(a.du), 3), sva = _mm256_slli_epi32(_mm256_set1_epi32(a.dv), 3);
    const __m256i sub = _mm256_slli_epi32(_mm256_set1_epi32(b.du), 3), svb = _mm256_slli_epi32(_mm256_set1_epi32(b.dv), 3);
    const __m256i lastOfFirst = _mm256_set1_epi32(n0 - 1), total = _mm256_set1_epi32(n), eight = _mm256_set1_epi32(8);
    __m256i at = lane;  // the lanes' places in the row
    for (int i = 0; i < n; i += 8) {
        const __m256i second = _mm256_cmpgt_epi32(at, lastOfFirst);
        const __m256i uu = _mm256_blendv_epi8(ua, ub, second), vv = _mm256_blendv_epi8(va, vb, second);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), w), _mm256_srai_epi32(uu, 16));
        const __m256i got = n - i >= 8 ? _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4)
                                       : _mm256_mask_i32gather_epi32(_mm256_setzero_si256(),
                                                                     reinterpret_cast<const int*>(texels), index,
                                                                     _mm256_cmpgt_epi32(total, at), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), got);
        ua = _mm256_add_epi32(ua, sua), va = _mm256_add_epi32(va, sva);
        ub = _mm256_add_epi32(ub, sub), vb = _mm256_add_epi32(vb, svb);
        at = _mm256_add_epi32(at, eight);
    }
#else
    SampleRunsInTurn(texels, stride, runs, count, out);
#endif
}

}  // namespace avx2
}  // namespace raster

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute pop
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC pop_options
#endif
