// The blend loops for the x86-64 baseline (SSE2): every span on machines
// without wider vectors, and short spans everywhere.

#include "platform/ddraw/raster_blend.h"

#define QOR_RASTER_ISA sse2
#include "platform/ddraw/raster_blend_loops.h"
