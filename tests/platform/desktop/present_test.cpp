// Both display back ends on the desktop host under a real X display: a drawn
// frame reaches the window, checked by reading the window back from the X
// server.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "platform/host/desktop/desktop.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The colour of one client pixel of the window, read from the X server.
Rgb ReadWindowPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {-1, -1, -1};
    Display* d = info.info.x11.display;
    XSync(d, False);
    XImage* image = XGetImage(d, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {-1, -1, -1};
    unsigned long p = XGetPixel(image, 0, 0);
    Rgb c{static_cast<int>((p & image->red_mask) >> 16), static_cast<int>((p & image->green_mask) >> 8),
          static_cast<int>(p & image->blue_mask)};
    XDestroyImage(image);
    return c;
}

class Present : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    }
};

TEST_P(Present, DrawnFrameReachesTheWindow) {
    const bool openGL = GetParam();
    std::unique_ptr<QorWindow> window(CreateGameWindow(openGL, false));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->OpenWindow(320, 240, 16, true, "Present test"));
    host::NativeWindow* native = platform::NativeWindowOf(window->GetWindowHandle());
    ASSERT_NE(native, nullptr);
    ASSERT_NE(native->sdl, nullptr);

    std::unique_ptr<QorGraphic> picture(CreatePicture());
    ASSERT_NE(picture, nullptr);
    // A few frames, so that whatever the window system does on mapping the
    // window is over before the read.
    for (int frame = 0; frame < 5; ++frame) {
        window->SetView(0, 0, 0, 1, true);
        picture->FillRectangle(0, 0, 160, 240, 1, 0, 0, 1);
        picture->FillRectangle(160, 0, 320, 240, 0, 0, 1, 1);
        window->Flip(false, false);
    }
    Rgb left = ReadWindowPixel(native->sdl, 80, 120);
    Rgb right = ReadWindowPixel(native->sdl, 240, 120);
    EXPECT_GE(left.r, 240);
    EXPECT_LE(left.g, 8);
    EXPECT_LE(left.b, 8);
    EXPECT_LE(right.r, 8);
    EXPECT_LE(right.g, 8);
    EXPECT_GE(right.b, 240);
    picture.reset();
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, Present, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OpenGL") : std::string("Direct3D");
                         });

}  // namespace
