// The rasterizer's aligned rectangles (see raster.h): pictures drawn 1:1,
// flipped or not, and filled rectangles, by plain row loops. Internal to the
// rasterizer's files.
#pragma once

#include "platform/ddraw/raster.h"
#include "platform/ddraw/raster_loops.h"

namespace raster {
namespace detail {

// The fast path of a pair of triangles that together make an axis-aligned
// rectangle with one flat colour and texels falling 1:1 on its pixels
// (either way round on each axis): its rows are copied or blended straight
// from the texture rows. It draws the very pixels the two triangles would:
// the fill rule makes the pair cover each pixel centre of the rectangle
// once, and the texel of every pixel is proven the same (both triangles'
// planes lie within a quarter texel of the texel centres at the corners,
// far beyond the spans' fixed-point error and the rounding of the planes
// themselves, and every texel is inside the texture, where clamping and
// wrapping change nothing). Returns false, having drawn nothing, when any
// of that does not hold.
// It looks at the vertices as they come, before any triangle set-up: a
// picture drawn 1:1 (most draws of a frame, many of them small) costs no
// more than its checks and its rows.
bool DrawAlignedRectangle(const Target& target, const Pipeline& pipe, const Loops& loops, const Vertex* first,
                          const Vertex* second);

}  // namespace detail
}  // namespace raster
