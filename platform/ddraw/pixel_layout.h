// The pixel layouts of surfaces and of the rasterizer's targets, and their
// sizes: all the rasterizer knows of the surfaces it draws on.
#pragma once

#include <cstdint>

enum class PixelLayout : uint8_t {
    None,      // a primary: shows another surface's pixels, holds none
    RGB565,    // 16-bit back buffer
    RGB555,    // 16-bit back buffer (test switch) or texture
    XRGB8888,  // 32-bit back buffer
    ARGB8888,  // texture
    ARGB4444,  // texture
};

// 2 or 4; 0 for None.
inline int BytesPerPixel(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::RGB565:
        case PixelLayout::RGB555:
        case PixelLayout::ARGB4444: return 2;
        case PixelLayout::XRGB8888:
        case PixelLayout::ARGB8888: return 4;
        default: return 0;
    }
}
