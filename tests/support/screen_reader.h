// Reading the back buffer through a picture's GrabScreen, and the leak
// suppressions of the system's OpenGL libraries (for the picture tests of
// both back ends).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/picture/QorGraphic.h"

namespace qortest {

// The back buffer as 0xRRGGBB, row 0 the top row, read through GrabScreen's
// callback. Rows of the OpenGL back end come from the bottom.
class ScreenReader {
public:
    ScreenReader(int width, int height, bool rowsFromBottom)
        : width_(width), height_(height), fromBottom_(rowsFromBottom), pixels_(static_cast<size_t>(width) * height) {}

    // Grabs with the given picture (which then holds the grab).
    bool Read(QorGraphic* grabber) {
        current_ = this;
        calls_ = 0;
        first_ = {~0u, ~0u};
        bool ok = grabber->GrabScreen(&ScreenReader::Callback);
        current_ = nullptr;
        return ok;
    }
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }
    int R(int x, int y) const { return (At(x, y) >> 16) & 0xFF; }
    int G(int x, int y) const { return (At(x, y) >> 8) & 0xFF; }
    int B(int x, int y) const { return At(x, y) & 0xFF; }
    // Pixels of the rectangle [x1,x2) x [y1,y2) not equal to rgb.
    int CountOther(int x1, int y1, int x2, int y2, uint32_t rgb) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (At(x, y) != rgb) ++n;
        return n;
    }
    // Pixels of the whole screen equal to rgb.
    int Count(uint32_t rgb) const {
        int n = 0;
        for (uint32_t p : pixels_)
            if (p == rgb) ++n;
        return n;
    }
    long calls() const { return calls_; }
    std::pair<unsigned, unsigned> first() const { return first_; }

    // Lets the callback change what is stored (for the callback tests).
    std::function<void(unsigned, unsigned, int*, int*, int*)> change;

private:
    static void Callback(unsigned x, unsigned y, int* r, int* g, int* b) {
        ScreenReader* s = current_;
        if (!s) return;
        if (s->calls_++ == 0) s->first_ = {x, y};
        int row = s->fromBottom_ ? s->height_ - 1 - static_cast<int>(y) : static_cast<int>(y);
        if (static_cast<int>(x) < s->width_ && row >= 0 && row < s->height_)
            s->pixels_[static_cast<size_t>(row) * s->width_ + x] =
                (static_cast<uint32_t>(*r & 0xFF) << 16) | (static_cast<uint32_t>(*g & 0xFF) << 8) |
                static_cast<uint32_t>(*b & 0xFF);
        if (s->change) s->change(x, y, r, g, b);
    }

    int width_, height_;
    bool fromBottom_;
    std::vector<uint32_t> pixels_;
    long calls_ = 0;
    std::pair<unsigned, unsigned> first_;
    static inline ScreenReader* current_ = nullptr;
};

inline uint32_t Rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

}  // namespace qortest

// The system's OpenGL, display and driver libraries keep allocations for the
// life of the process.
#define QORTEST_GL_LEAK_SUPPRESSIONS                                                                  \
    extern "C" const char* __lsan_default_suppressions() {                                            \
        return "leak:libGL.so\nleak:libGLX\nleak:libEGL\nleak:libgallium\nleak:libLLVM\nleak:_dri.so\n" \
               "leak:swrast_dri\nleak:libglapi\nleak:libSDL2\nleak:libX11\nleak:libxcb\nleak:libdbus\n";   \
    }
