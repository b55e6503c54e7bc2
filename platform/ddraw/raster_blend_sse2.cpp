// The blend loops for the x86-64 baseline (SSE2): every span on machines
// without wider vectors, and short spans everywhere.

#include "platform/ddraw/raster_blend.h"

#define QOR_RASTER_ISA sse2
#include "platform/ddraw/raster_blend_loops.h"

namespace raster {
namespace sse2 {

void SampleRun(const uint32_t* texels, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n,
               uint32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = SampleAt(texels, stride, u, v, du, dv, i);
}

void SampleRow(const uint32_t* texels, int stride, const TexelRun* runs, int count, uint32_t* out) {
    SampleRunsInTurn(texels, stride, runs, count, out);
}

}  // namespace sse2
}  // namespace raster
