// The OpenGL game window on the virtual host (Mesa's llvmpipe, off screen):
// opening, the failure boxes, the swap interval, the driver classification,
// the probe, the view, the fade, full screen and the window procedure.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/picture_files.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"
#include "engine/picture/gl/QorGraphicGL.h"
#include "engine/window/gl/QorWindowGL.h"
#include "platform/host/host.h"
#include "platform/host/virtual/gl_control.h"
#include "platform/host/virtual/virtual.h"

QORTEST_GL_LEAK_SUPPRESSIONS

namespace {

// Each test starts on a reset host and owns at most one window object, held in `window`. Handle
// and State go through that pointer, so a test has to call Open first. The object stays in place
// when Open returns false, which lets a test still ask for the handle or flip after a failed
// opening.
class GLWindow : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        // A skip in SetUp keeps the test body from running, but TearDown still runs; resetting the
        // empty pointer there does nothing.
        if (!virt::GLAvailable()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
    }
    void TearDown() override { window.reset(); }
    // The flag given to OpenWindow is `windowed`, so Open(false) starts in full screen. A second
    // call builds the new object before the assignment deletes the old one, so a test that opens
    // repeatedly should reset `window` in between.
    bool Open(bool windowed = true) {
        window = std::make_unique<QorWindowGL>(false);
        return window->OpenWindow(800, 600, 16, windowed, "Tarvok");
    }
    HWND Handle() { return window->GetWindowHandle(); }
    virt::WindowState State() {
        for (const auto& w : virt::Windows())
            if (w.hwnd == Handle()) return w;
        // A handle that is not in the host's list gives an empty record instead of a failure. The
        // result is a copy, so a test has to call State again after each change.
        return {};
    }

    std::unique_ptr<QorWindowGL> window;
};

TEST_F(GLWindow, OpensWithSwapControlAndPresentsABlackFrame) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(virt::MessageBoxes().empty());
    EXPECT_TRUE(window->HasSwapControl());
    EXPECT_TRUE(window->HasTextureRectangle());  // Mesa lists the rectangle extensions
    EXPECT_FALSE(window->IsFullScreen());
    // The test has not flipped anything itself, so this frame comes from OpenWindow. The check is
    // an ASSERT because the lines below read the last frame.
    ASSERT_GE(virt::FramesPresented(), 1u);
    const virt::Frame& f = virt::LastFrame();
    EXPECT_EQ(f.window, Handle());
    EXPECT_EQ(f.width, 800);
    EXPECT_EQ(f.height, 600);
    EXPECT_EQ(f.Rgb(0, 0), 0u);
    // The last pixel of an 800 by 600 frame; with (0, 0) it covers both ends of the picture.
    EXPECT_EQ(f.Rgb(799, 599), 0u);
    // No destination alpha, as blend mode 0 needs.
    GLint alphaBits = -1;
    // A failed query leaves the variable alone, so the start value of -1 cannot pass for the
    // expected 0.
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    EXPECT_EQ(alphaBits, 0);
    PIXELFORMATDESCRIPTOR pfd;
    // DescribePixelFormat returns the highest format index, so 1 means the device offers a single
    // format.
    EXPECT_EQ(DescribePixelFormat(GetDC(Handle()), 1, sizeof(pfd), &pfd), 1);
    EXPECT_EQ(pfd.cAlphaBits, 0);
    // Windowed at depth 16: only the (virtual) desktop depth changed.
    EXPECT_EQ(platform::DesktopBitsPerPixel(), 16u);
    // Centred on a 1024 by 768 desktop: x is 224 / 2 = 112 and y is 168 / 2 = 84.
    EXPECT_EQ(State().x, (1024 - 800) / 2);
    EXPECT_EQ(State().y, (768 - 600) / 2);
    EXPECT_FALSE(State().popup);
}

TEST_F(GLWindow, TheExtensionTextHoldsTheLayersSwapControl) {
    ASSERT_TRUE(Open());
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Without a current context glGetString gives null, and a std::string cannot be built from
    // that, so the test has to stop here.
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::string(text).find("WGL_EXT_swap_control"), std::string::npos);
    EXPECT_NE(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    // Only the setter can be looked up. glBegin belongs to the core functions that opengl32
    // exports directly, and wglGetProcAddress gives null for those.
    EXPECT_EQ(wglGetProcAddress("wglGetSwapIntervalEXT"), nullptr);
    EXPECT_EQ(wglGetProcAddress("glBegin"), nullptr);
}

TEST_F(GLWindow, EveryFlipSetsIntervalOneAndANegativeRateSetsZero) {
    ASSERT_TRUE(Open());
    // Opening has already recorded calls, so only the entries after this count are compared below.
    const size_t before = virt::SwapIntervals().size();
    EXPECT_GE(before, 1u);  // the black first frame
    window->Flip(false, false);
    window->Flip(false, false);
    window->SetMaxFrameRate(-1);
    window->Flip(false, false);
    std::vector<int> calls(virt::SwapIntervals().begin() + static_cast<long>(before), virt::SwapIntervals().end());
    // Three flips but four entries: the negative rate adds the 0, and the flip after it puts the
    // interval back to 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 0, 1}));
    // Interval 1 paces by the (virtual) retrace: a frame takes a 60th of a second.
    const uint64_t start = virt::Now();
    for (int i = 0; i < 6; ++i) window->Flip(false, false);
    // The integer division gives 16666666 per frame, 99999996 for six; the 1000000 taken off
    // allows for the first frame starting partway through a retrace.
    EXPECT_GE(virt::Now() - start, 6u * (1000000000u / 60u) - 1000000u);
}

TEST_F(GLWindow, NegativeRateWithoutTheFunctionCallsNothing) {
    virt::FailCall("WGL.GetProcAddress", -1);
    ASSERT_TRUE(Open());
    // The flag is true although the lookup failed, so it does not prove that the function can be
    // called. The empty list at the end covers the opening frame as well as the flip here.
    EXPECT_TRUE(window->HasSwapControl());
    window->SetMaxFrameRate(-1);  // the flag without the function: nothing is called
    window->Flip(false, false);
    EXPECT_TRUE(virt::SwapIntervals().empty());
}

TEST_F(GLWindow, FailureBoxesWordForWord) {
    using Box = std::pair<std::string, std::string>;
    // `count` is how many calls in a row fail; each box is a caption followed by its text, in the
    // order of appearance.
    struct Case {
        const char* call;
        int count;
        std::vector<Box> boxes;
    };
    // The texts are compared letter by letter, spaces included, so a change to a message in the
    // engine has to be made here too. The pixel format needs two failures because the first one
    // only leads to a second request.
    const Case cases[] = {
        {"WGL.ChoosePixelFormat", 2,
         {{"Could not initialize openGL", "Please install your video drivers"},
          {"Could not select fixel format", "OpenGl error : video drivers probably missing."}}},
        {"WGL.CreateContext", 1, {{"Could not create openGL Context", "OpenGl error"}}},
        {"WGL.MakeCurrent", 1, {{"Could not make  openGL Context", "OpenGl error"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Reset has to come before FailCall: the round needs an empty box list, and the failure
        // must be set on the host that Open will use.
        virt::Reset();
        virt::FailCall(c.call, c.count);
        EXPECT_FALSE(Open());
        std::vector<Box> seen;
        for (const auto& b : virt::MessageBoxes()) seen.emplace_back(b.caption, b.text);
        EXPECT_EQ(seen, c.boxes);
        EXPECT_TRUE(IsWindow(Handle()));  // the remaining steps ran
        window->Flip(false, false);       // and the window still flips
        // The window goes before the next round resets the host it was made on.
        window.reset();
    }
}

TEST_F(GLWindow, PixelFormatIsAskedAgainWithoutDepthBits) {
    // One failure is used up by the first request and the second succeeds, so nothing is reported.
    // With a count of 2 the same call brings up both boxes of the test above.
    virt::FailCall("WGL.ChoosePixelFormat", 1);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

TEST_F(GLWindow, NoWindowMeansFalseWithoutABox) {
    virt::FailCall("CreateWindow", 1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

// A plain TEST, not the fixture: ClassifyDriver is static and works on two strings, so it is
// checked even where no context can be made.
TEST(GLDriver, Classification) {
    struct Case {
        const char* vendor;
        const char* renderer;
        bool accelerated;
    };
    // Case does not matter, and the known name may stand inside a longer text. The renderer alone
    // decides the third row. Part of a name ("Microsoft") or its words in another order ("Generic
    // GDI") do not match, and null counts as no match, which leaves the driver accelerated.
    const Case cases[] = {
        {"Microsoft Corporation", "GDI Generic", false},
        {"MICROSOFT CORPORATION (x)", "", false},
        {"Vendor", "a gdi generic renderer", false},
        {"Mesa/X.org", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Microsoft", "Generic GDI", true},
        {nullptr, nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QorWindowGL::ClassifyDriver(c.vendor, c.renderer), c.accelerated)
            << (c.vendor ? c.vendor : "(null)") << " / " << (c.renderer ? c.renderer : "(null)");
}

TEST_F(GLWindow, ProbeBeforeOpeningLeavesNoWindowAndNoModeChange) {
    window = std::make_unique<QorWindowGL>(false);
    DEVMODEA before{}, after{};
    before.dmSize = after.dmSize = 148;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &before);
    // Set before the probe, so that the check after it shows the probe clearing the flag.
    window->RequestQuit();
    EXPECT_TRUE(window->IsHardwareAccelerated());  // llvmpipe is not the system's software renderer
    EXPECT_FALSE(window->IsQuitRequested());
    // Whatever window the probe needed has to be gone by the time it returns, since the game
    // window has not been opened yet.
    EXPECT_TRUE(virt::Windows().empty());
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &after);
    EXPECT_EQ(before.dmBitsPerPel, after.dmBitsPerPel);
    EXPECT_EQ(before.dmPelsWidth, after.dmPelsWidth);
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

TEST_F(GLWindow, AfterOpeningTheAnswerIsTheWindowsOwnAndTheQuitFlagIsCleared) {
    ASSERT_TRUE(Open());
    window->RequestQuit();
    EXPECT_TRUE(window->IsHardwareAccelerated());
    EXPECT_FALSE(window->IsQuitRequested());  // cleared either way, as specified
    // Still one window: the probe left no second one beside the open window.
    EXPECT_EQ(virt::Windows().size(), 1u);
}

TEST_F(GLWindow, ClearColourAndFade) {
    ASSERT_TRUE(Open());
    window->SetClearColor(1, 0, 0, 1);
    window->SetView(0, 0, 0, 1, true);
    window->Flip(false, false);
    EXPECT_EQ(virt::LastFrame().Rgb(400, 300), 0xFF0000u);
    window->SetView(0, 0, 0, 1, true);
    // The black laid over the picture has alpha 1 - fade, so 0.5 covers half and -1 further down
    // gives 2.
    window->SetFade(0.5f);
    window->Flip(false, false);
    uint32_t half = virt::LastFrame().Rgb(10, 10);
    // Red sits in bits 16 to 23. Half of 255 is 127.5, and the tolerance of 2 takes up the
    // rounding.
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
    EXPECT_EQ(half & 0xFFFF, 0u);
    window->SetView(0, 0, 0, 1, true);
    window->SetFade(-1.0f);  // alpha 2, clamped: opaque black
    window->Flip(false, false);
    EXPECT_EQ(virt::LastFrame().Rgb(400, 300), 0u);
}

TEST_F(GLWindow, ViewOffsetIsTurnedAndZoomedWithThePicture) {
    ASSERT_TRUE(Open());
    QorGraphicGL shapes;
    window->SetClearColor(0, 0, 0, 1);
    window->SetView(10, 0, 90, 2, true);
    // Two pixels wide and high around (400, 300), the middle of the view, so without an offset
    // turning and zooming would leave it there.
    shapes.FillRectangle(399, 299, 401, 301, 0, 1, 0, 1);
    window->Flip(false, false);
    // (10, 0) turned by 90 degrees and doubled: 20 pixels up the screen.
    EXPECT_EQ(virt::LastFrame().Rgb(400, 280), 0x00FF00u);
    EXPECT_EQ(virt::LastFrame().Rgb(400, 300), 0u);
    // The square would be here if the offset were doubled but not turned.
    EXPECT_EQ(virt::LastFrame().Rgb(420, 300), 0u);
}

TEST_F(GLWindow, FullScreenBackAndForthKeepsPicturesDrawable) {
    ASSERT_TRUE(Open());
    qortest::TempFolder dir;
    const std::string file = dir.Path("p.tga");
    ASSERT_TRUE(qortest::WriteFile(file, qortest::MakeTga(8, 8, 24, [](int, int) {
        return qortest::Rgba{0, 0, 255, 255};
    })));
    // Declared after Open, so it is destroyed at the end of the test body, while TearDown has yet
    // to delete the window and its context.
    QorGraphicGL picture;
    ASSERT_TRUE(picture.LoadPicture(file.c_str(), true, true));
    // The window was opened windowed, so each of the four steps is a real change of mode.
    for (bool full : {true, false, true, false}) {
        SCOPED_TRACE(full ? "full screen" : "windowed");
        window->SetFullScreen(full);
        EXPECT_EQ(window->IsFullScreen(), full);
        const virt::WindowState s = State();
        EXPECT_EQ(s.popup, full);
        if (full) {
            EXPECT_EQ(s.x, 0);
            EXPECT_EQ(s.y, 0);
            EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
            EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
        } else {
            // Uses the width in force now, because leaving full screen may have changed the mode.
            EXPECT_EQ(s.x, (GetSystemMetrics(SM_CXSCREEN) - 800) / 2);
        }
        window->SetView(0, 0, 0, 1, true);
        picture.Blit(0, 0, 8, 8, 100, 100, false, false);
        window->Flip(false, false);
        // The 8 by 8 picture covers 100 to 107 on both axes, so (104, 104) lies inside it. It was
        // loaded once, before the loop, and the blue pixel shows it still draws after each switch.
        EXPECT_EQ(virt::LastFrame().Rgb(104, 104), 0x0000FFu);
    }
}

TEST_F(GLWindow, FullScreenGivesUpTheModeAndMinimisesInTheBackground) {
    // Full screen comes from opening here, not from SetFullScreen, so the 800 wide mode must
    // already be set.
    ASSERT_TRUE(Open(false));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(State().popup);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    virt::SetFocus(Handle(), false);
    window->ProcessMessage();  // WM_ACTIVATEAPP (0)
    EXPECT_TRUE(State().minimized);
    EXPECT_NE(GetSystemMetrics(SM_CXSCREEN), 800);
    virt::SetFocus(Handle(), true);
    window->ProcessMessage();  // WM_ACTIVATEAPP (1)
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
}

TEST_F(GLWindow, PaintInTheBackgroundWaitsForTheForeground) {
    ASSERT_TRUE(Open());
    virt::SetFocus(Handle(), false);
    window->ProcessMessage();  // WM_ACTIVATEAPP (0): windowed, nothing happens
    const uint64_t frames = virt::FramesPresented();
    // The paint waits inside ProcessMessage until the focus returns, so the hook that brings it
    // back has to be registered first; after the call starts, nothing in the test could end the
    // wait.
    virt::AtPoll(virt::Polls() + 20, [this] { virt::SetFocus(Handle(), true); });
    InvalidateRect(Handle(), nullptr, FALSE);
    window->ProcessMessage();  // WM_PAINT: a nested Flip (true, true)
    EXPECT_TRUE(window->HasFocus());
    // Exactly one more frame: the wait itself presents nothing.
    EXPECT_EQ(virt::FramesPresented(), frames + 1);
}

TEST_F(GLWindow, CloseSetsTheQuitFlagAndKeepsTheWindow) {
    ASSERT_TRUE(Open());
    virt::RequestClose(Handle());
    window->ProcessMessage();
    EXPECT_TRUE(window->IsQuitRequested());
    // Default handling of WM_CLOSE destroys the window, so the window procedure must keep the
    // message from getting there.
    EXPECT_TRUE(IsWindow(Handle()));
}

}  // namespace
