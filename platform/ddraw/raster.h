// The software rasterizer behind the Direct3D device. Its rules are the ones
// the game's look depends on:
//  1. pixel centres at whole-number coordinates, top-left fill rule
//     (vertices snapped to 1/256 pixel, integer edge functions);
//  2. point sampling of texel floor(u x size) (after snapping u x size to
//     1/65536 texel), clamp or wrap addressing; bilinear sampling at
//     u x size - 0.5 when asked;
//  3. colour and alpha = texel x vertex colour (no texture: opaque white);
//  4. blending src x F_src + dst x F_dst, saturating, the destination alpha
//     1 on a target without alpha; without blending the colour is written
//     and its alpha ignored;
//  5. 16-bit targets written by truncation and read back by shifting;
//  6. triangles beyond a guard band clipped geometrically; NaN or infinite
//     positions drop the primitive; nothing is written outside the clip
//     rectangle.
// Spans run in fixed point through blend loops specialised per target
// format, blend factors and colour modulation, with a direct row path for
// 1:1 axis-aligned rectangles (DrawTrianglePair). The blend loops are built
// for several instruction sets and chosen at run time; every set gives the
// same bytes.
//
// Its files: raster_fixed.h (the fixed-point set-up), raster_loops (the
// choice of loops), raster_sample (sampling and span batches), raster_rect
// (aligned rectangles and fills), raster.cpp (the triangle and quad walk),
// raster_lines.cpp (points and lines), raster_blend* (the blend loops and
// samplers of each instruction set). It knows of the surfaces it draws on
// only their pixel layouts (pixel_layout.h).
#pragma once

#include <cstdint>

#include "platform/ddraw/d3d_blend.h"
#include "platform/ddraw/pixel_layout.h"

namespace raster {

struct Target {
    uint8_t* bits = nullptr;
    int pitch = 0;  // bytes
    int width = 0, height = 0;
    PixelLayout layout = PixelLayout::RGB565;
    // The clip rectangle, half-open, inside the surface.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

struct Texture {
    const uint32_t* texels = nullptr;  // ARGB 8-8-8-8
    int stride = 0;  // words per row
    int width = 0, height = 0;
};

struct Pipeline {
    const Texture* texture = nullptr;  // null: opaque white
    bool blend = false;
    uint32_t srcBlend = D3DBLEND_ONE, dstBlend = D3DBLEND_ZERO;
    bool wrapU = false, wrapV = false;
    bool linear = false;
    // Off: every primitive takes the general path (the fast paths' tests
    // compare against it).
    bool fastPaths = true;
};

// A vertex in screen pixels, texture coordinates 0..1.
struct Vertex {
    double x, y;
    double u, v;
    uint32_t color;  // ARGB
};

void DrawTriangle(const Target& target, const Pipeline& pipeline, const Vertex& a, const Vertex& b,
                  const Vertex& c);
// Two triangles, first then second, drawn exactly as two DrawTriangle
// calls. When they make an axis-aligned rectangle with one colour whose
// texels fall 1:1 on its pixels (a picture drawn unscaled, flipped or not,
// or a filled rectangle), plain row loops draw it, and the result is true.
// Two triangles on either side of a shared edge (a turned or stretched
// picture) are drawn row by row as one quad, to the same pixels.
bool DrawTrianglePair(const Target& target, const Pipeline& pipeline, const Vertex* first, const Vertex* second);
// One pixel wide, from a towards b; the last pixel is not drawn.
void DrawLine(const Target& target, const Pipeline& pipeline, const Vertex& a, const Vertex& b);
// The pixel whose area holds the point.
void DrawPoint(const Target& target, const Pipeline& pipeline, const Vertex& p);

// The instruction sets of the blend loops and texel samplers. By default
// (Auto) spans take the widest set the machine has, for blending from 16
// pixels on (shorter ones SSE2), for sampling from 64 on (shorter ones AVX2
// where present); forcing a set (for tests) draws every span with it.
enum class InstructionSet { Auto, SSE2, AVX2, AVX512 };
bool Supports(InstructionSet set);
const char* NameOf(InstructionSet set);
// False, changing nothing, when the machine lacks the set.
bool ForceInstructionSet(InstructionSet set);

// Fills the rectangle (half-open, clipped to the target's clip rectangle)
// with a raw pixel value of the target's format.
void FillRaw(const Target& target, int x0, int y0, int x1, int y1, uint32_t raw);

// ARGB to the raw pixel of a layout, by truncation.
uint32_t PackArgb(PixelLayout layout, uint32_t argb);
// A raw pixel to ARGB (alpha 255 for layouts without alpha), 16-bit
// channels expanded by shifting.
uint32_t UnpackRaw(PixelLayout layout, uint32_t raw);

}  // namespace raster
