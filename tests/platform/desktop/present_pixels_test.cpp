// Presented frames pixel for pixel under a real X display, both ways the
// desktop host shows them (the window's surface where GL renders in
// software, an SDL renderer elsewhere): in a window every pixel is the
// frame's, widened from 5-6-5 as GL widens it; full screen the frame scaled
// by nearest onto the desktop, letterboxed in black. And the choice of the
// way from what a display offers.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/windows.h"
#include "platform/host/desktop/desktop.h"
#include "platform/host/desktop/present.h"

namespace {

using host::Presenting;

TEST(PresentingChoice, SoftwareGlOnlyWhereTheDisplayShowsNoDirectRenderingNorAVendorsGlx) {
    struct Case {
        bool x11, dri3, dri2, glx;
        const char* vendor;
        Presenting want;
    } cases[] = {
        {true, false, false, true, "SGI", Presenting::Surface},    // Xvfb, VNC: the server's own GLX
        {true, false, false, false, "", Presenting::Surface},      // no GLX at all
        {true, true, false, true, "SGI", Presenting::Renderer},    // a GPU through DRI3
        {true, false, true, true, "SGI", Presenting::Renderer},    // a GPU through DRI2
        {true, false, false, true, "NVIDIA Corporation", Presenting::Renderer},
        {true, false, false, true, "", Presenting::Renderer},      // GLX whose vendor could not be read
        {false, false, false, false, "", Presenting::Renderer},    // not an X display
    };
    for (const Case& c : cases) {
        host::DisplayGL d;
        d.x11 = c.x11;
        d.dri3 = c.dri3;
        d.dri2 = c.dri2;
        d.glx = c.glx;
        d.glxVendor = c.vendor;
        EXPECT_EQ(host::ChoosePresenting(d), c.want)
            << c.x11 << c.dri3 << c.dri2 << c.glx << " '" << c.vendor << "'";
    }
}

// Whether a library of Mesa's GL driver is mapped into this process.
bool GlDriverLoaded() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps))
        found = std::strstr(line, "libGLX_mesa") || std::strstr(line, "_dri.so") || std::strstr(line, "libLLVM");
    std::fclose(maps);
    return found;
}

// The display read without a context: under the test command's Xvfb (no
// direct rendering) the X server's own GLX, hence the surface; and reading
// it loads nothing of the GL driver.
TEST(PresentingChoice, DisplayIsReadWithoutLoadingTheGlDriver) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (GlDriverLoaded()) GTEST_SKIP() << "needs a process of its own (as ctest runs it)";
    ASSERT_TRUE(host::EnsureVideo());
    SDL_Window* window = SDL_CreateWindow("Display GL", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    const host::DisplayGL d = host::QueryDisplayGL(window);
    EXPECT_TRUE(d.x11);
    if (!d.dri3 && !d.dri2) {
        EXPECT_TRUE(d.glx);
        EXPECT_EQ(d.glxVendor, "SGI");
        EXPECT_EQ(host::ChoosePresenting(d), Presenting::Surface);
    }
    EXPECT_FALSE(GlDriverLoaded());
    SDL_DestroyWindow(window);
}

bool Eventually(const std::function<bool()>& test, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (test()) return true;
        SDL_Delay(20);
    }
    return test();
}

// The window's client pixels as 0xRRGGBB, read from the X server.
std::vector<uint32_t> Grab(SDL_Window* window, int* width, int* height) {
    std::vector<uint32_t> out;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return out;
    Display* d = info.info.x11.display;
    XSync(d, False);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return out;
    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return out;
    *width = a.width;
    *height = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) out.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

// A frame of scattered values, so that every pixel tells where it came
// from; 32-bit frames carry junk in the unused top byte.
struct Frame {
    int width, height, bits;
    std::vector<uint16_t> p16;
    std::vector<uint32_t> p32;
    Frame(int w, int h, int b) : width(w), height(h), bits(b) {
        uint32_t seed = 12345u + w * 7u + b;
        for (int i = 0; i < w * h; ++i) {
            seed = seed * 1664525u + 1013904223u;
            if (bits == 16)
                p16.push_back(static_cast<uint16_t>(seed >> 16));
            else
                p32.push_back(seed);
        }
    }
    const void* Pixels() const { return bits == 16 ? static_cast<const void*>(p16.data()) : p32.data(); }
    int Pitch() const { return width * bits / 8; }
    // The colour shown for the pixel: 5 and 6 bits widened to 8 as Mesa's
    // software GL widens a 5-6-5 texture (the renderer's picture here).
    uint32_t Rgb(int x, int y) const {
        const size_t i = static_cast<size_t>(y) * width + x;
        if (bits == 32) return p32[i] & 0xFFFFFF;
        const uint32_t p = p16[i], r = p >> 11, g = p >> 5 & 63, b = p & 31;
        return (r * 255 / 31) << 16 | (g * 97 / 24) << 8 | b * 255 / 31;
    }
};

// The frame as a W x H output shows it: the whole width or height, the
// other side centred, each output pixel from the frame's pixel under its
// centre; black around.
uint32_t Expected(const Frame& f, int W, int H, int x, int y) {
    if (W == f.width && H == f.height) return f.Rgb(x, y);
    const bool wide = int64_t(W) * f.height <= int64_t(H) * f.width;  // the width fills
    const int64_t num = wide ? f.width : f.height, den = wide ? W : H;  // source pixels per output pixel
    const int bw = wide ? W : static_cast<int>(int64_t(f.width) * H / f.height);
    const int bh = wide ? static_cast<int>(int64_t(f.height) * W / f.width) : H;
    const int bx = (W - bw) / 2, by = (H - bh) / 2;
    if (x < bx || y < by || x >= bx + bw || y >= by + bh) return 0;
    const int sx = static_cast<int>((2 * int64_t(x - bx) + 1) * num / (2 * den));
    const int sy = static_cast<int>((2 * int64_t(y - by) + 1) * num / (2 * den));
    return f.Rgb(std::min(sx, f.width - 1), std::min(sy, f.height - 1));
}

struct Way {
    Presenting presenting;
    int bits;
};

class PresentPixels : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        host::SetPresenting(GetParam().presenting);
    }
    void TearDown() override { host::ResetPresenting(); }
};

// Switches the window to or from full screen, and does what a window
// manager does then (the test's display has none): gives the X window the
// size SDL asked for. True once SDL sees that size.
bool SwitchFullScreen(host::NativeWindow* native, bool fullscreen, int width, int height) {
    host::SetNativeFullscreen(native, fullscreen);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(native->sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, 0, 0, width, height);
    XSync(info.info.x11.display, False);
    return Eventually([&] {
        host::PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(native->sdl, &w, &h);
        return w == width && h == height;
    });
}

// Presents the frame until the window shows it whole (or the time runs
// out); the number of pixels that differ from the expected picture, the
// first of them described.
int Mismatches(host::NativeWindow* native, const Frame& f, std::string* first) {
    int width = 0, height = 0, bad = -1;
    Eventually([&] {
        host::PumpEvents();
        host::PresentFrame(native, f.Pixels(), f.width, f.height, f.Pitch(), f.bits);
        const std::vector<uint32_t> shown = Grab(native->sdl, &width, &height);
        if (shown.empty()) return false;
        bad = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t want = Expected(f, width, height, x, y), got = shown[size_t(y) * width + x];
                if (got == want) continue;
                if (bad++ == 0)
                    *first = "at " + std::to_string(x) + "," + std::to_string(y) + " of " + std::to_string(width) +
                             "x" + std::to_string(height) + ": " + std::to_string(got) + " not " + std::to_string(want);
            }
        return bad == 0;
    });
    return bad;
}

TEST_P(PresentPixels, WindowShowsTheFrameAndFullScreenItsNearestScaling) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PresentPixels";
        RegisterClassA(&wc);
        registered = true;
    }
    SDL_Rect desktop{};
    // 800 x 600: the desktop's shape under the test's display; the others
    // wider and narrower than it, letterboxed.
    for (auto size : {std::pair<int, int>{800, 600}, {320, 200}, {240, 320}}) {
        const Frame frame(size.first, size.second, GetParam().bits);
        HWND hwnd = CreateWindowExA(0, "PresentPixels", "Present pixels", WS_VISIBLE | WS_POPUP, 0, 0, frame.width,
                                    frame.height, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        host::NativeWindow* native = platform::NativeWindowOf(hwnd);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(native->renderer != nullptr, GetParam().presenting == Presenting::Renderer);
        ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
        std::string first;
        EXPECT_EQ(Mismatches(native, frame, &first), 0) << frame.width << "x" << frame.height << " window " << first;

        ASSERT_TRUE(SwitchFullScreen(native, true, desktop.w, desktop.h)) << "the window covers the desktop";
        EXPECT_EQ(Mismatches(native, frame, &first), 0) << frame.width << "x" << frame.height << " full screen " << first;

        // Back to the window: the frame one to one again.
        ASSERT_TRUE(SwitchFullScreen(native, false, frame.width, frame.height)) << "the window has its size again";
        EXPECT_EQ(Mismatches(native, frame, &first), 0) << frame.width << "x" << frame.height << " window again " << first;
        DestroyWindow(hwnd);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, PresentPixels,
                         ::testing::Values(Way{Presenting::Surface, 16}, Way{Presenting::Surface, 32},
                                           Way{Presenting::Renderer, 16}, Way{Presenting::Renderer, 32}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return std::string(info.param.presenting == Presenting::Surface ? "Surface" : "Renderer") +
                                    std::to_string(info.param.bits);
                         });

}  // namespace
