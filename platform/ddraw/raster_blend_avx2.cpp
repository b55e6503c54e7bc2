// The blend loops with AVX2 (16 pixels of 16-bit channels a step), chosen at
// run time on machines that have it; the program itself stays on the x86-64
// baseline.

#include "platform/ddraw/raster_blend.h"

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define QOR_RASTER_ISA avx2
#include "platform/ddraw/raster_blend_loops.h"

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute pop
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC pop_options
#endif
