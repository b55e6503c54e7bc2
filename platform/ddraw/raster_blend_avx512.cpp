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

#if defined(__x86_64__) && defined(__clang__)
#pragma clang attribute pop
#elif defined(__x86_64__) && defined(__GNUC__)
#pragma GCC pop_options
#endif
