// The software cursor drawn by the Direct3D back end at the mouse position,
// read back from the presented frame.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

TEST(SoftwareCursor, DrawnAtTheMouseAndFreed) {
    virt::Reset();
    // Set before CreateGameWindow, which chooses the back end.
    RendererIsOpenGL = 0;
    QorWindow* window = CreateGameWindow(false, false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->OpenWindow(800, 600, 16, true, "Cursor"));  // calls InitInput
    POINT origin{0, 0};
    ClientToScreen(window->GetWindowHandle(), &origin);
    // MovePointer takes screen coordinates, so the client origin is added; the cursor's top left
    // pixel then falls on (300, 200) of the frame.
    virt::MovePointer(origin.x + 300, origin.y + 200);

    window->SetClearColor(0, 0, 1, 1);
    window->SetView(0, 0, 0, 1, true);
    EXPECT_EQ(GetSoftwareCursorPicture(), nullptr);
    DrawSoftwareCursor();
    EXPECT_NE(GetSoftwareCursorPicture(), nullptr) << "made on first use";
    window->Flip(false, true);
    const virt::Frame& f = virt::LastFrame();
    // At 16 bits a channel keeps its top bits: five for red and blue (31 * 8 = 0xF8), six for
    // green (63 * 4 = 0xFC).
    const uint32_t white = 0xF8FCF8u, blue = 0x0000F8u;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t p = SoftwareCursorImage.pixels[y * 16 + x];
            // Pixels of the image that are neither opaque white nor opaque black must let the blue
            // background through.
            uint32_t want = p == 0xFFFFFFFFu ? white : p == 0xFF000000u ? 0u : blue;
            EXPECT_EQ(f.Rgb(300 + x, 200 + y), want) << x << "," << y;
        }
    // One pixel left of the cursor, to catch a picture that is shifted or too wide.
    EXPECT_EQ(f.Rgb(299, 200), blue);

    FreeSoftwareCursor();
    EXPECT_EQ(GetSoftwareCursorPicture(), nullptr);
    FreeSoftwareCursor();  // nothing left to free
    delete window;
}

}  // namespace
