// The Direct3D window: set-up failures and their boxes, Flip's messages,
// spacing and background wait, full screen and back, and the mended faults
// of the window and the picture module.

#include <cmath>
#include <memory>

#include "tests/engine/d3d/d3d_support.h"
#include "engine/system/Timer.h"

namespace d3dtest {
namespace {

std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : virt::MessageBoxes()) {
        EXPECT_TRUE(b.captionNull);
        out.push_back(b.text);
    }
    return out;
}

struct FailureCase {
    const char* call;
    bool windowed;
    std::vector<std::string> boxes;
};

TEST_F(D3DTest, SetUpFailuresShowTheirBoxesInOrderAndTheProgramStillCloses) {
    const std::string context = "can't create directX context, please reinstall direct X";
    const std::string fullContext = "can't create directX context for fullscreen, please reinstall direct X";
    const FailureCase cases[] = {
        {"DirectDraw.SetCooperativeLevel", true, {"could not change cooperative level", context}},
        {"DirectDraw.CreateSurface.primary", true, {"can't create primary surface for window mode", context}},
        {"DirectDraw.CreateSurface.backbuffer", true, {"can't create backbuffer", context}},
        {"DirectDraw.CreateClipper", true, {context}},
        {"DirectDrawCreateEx", true, {context}},
        {"DirectDraw.SetCooperativeLevel", false, {"could not change cooperative level", fullContext}},
        {"DirectDraw.SetDisplayMode", false, {"Could not switch screen to 800x600 16 bits", fullContext}},
        {"DirectDraw.CreateSurface.flipping", false, {fullContext}},
        {"DirectDrawSurface.GetAttachedSurface", false, {fullContext}},
        {"Direct3DDevice.SetViewport", true, {}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.call);
        virt::Reset();
        virt::FailCall(c.call);
        std::unique_ptr<QorWindow> w(CreateGameWindow(false, false));
        EXPECT_FALSE(w->OpenWindow(800, 600, 16, c.windowed, "Tarvok"));
        EXPECT_EQ(BoxTexts(), c.boxes);
        // No device: pictures do nothing, and Flip still handles the close.
        std::unique_ptr<QorGraphic> pic(CreatePicture());
        uint32_t px = 0xFFFFFFFFu;
        EXPECT_FALSE(pic->MakeFromPixels(&px, 1, 1, true));
        pic->FillRectangle(0, 0, 10, 10, 1, 1, 1, 1);
        EXPECT_FALSE(pic->GrabScreen(nullptr));
        virt::RequestClose(w->GetWindowHandle());
        for (int i = 0; i < 3 && !w->IsQuitRequested(); ++i) w->Flip(true, true);
        EXPECT_TRUE(w->IsQuitRequested());
    }
}

// Colour channels are truncated toward zero and packed unclamped; only what
// C++ leaves undefined (not a number, beyond int32) is given a value.
TEST(D3DColour, ChannelsTruncateAndPackWithoutClamping) {
    struct {
        float in;
        int32_t out;
    } truncations[] = {{0.9f, 0}, {-0.9f, 0}, {127.99f, 127}, {2147483520.0f, 2147483520},
                       {2147483648.0f, 2147483647}, {-2147483648.0f, -2147483647 - 1}, {-1e30f, -2147483647 - 1},
                       {std::nanf(""), 0}};
    for (auto t : truncations) EXPECT_EQ(TruncateToInt32(t.in), t.out) << t.in;
    EXPECT_EQ(PackChannels(0.5f, 1, 1, 1), 0x7FFFFFFFu);
    // A shield alpha of 30: 7650 = 0x1DE2 keeps its low byte in the alpha byte.
    EXPECT_EQ(PackChannels(30, 0, 0, 0), 0xE2000000u);
    // A negative channel sets the bits above it.
    EXPECT_EQ(PackChannels(0, 0, 0, -1.0f), 0xFFFFFF01u);
}

// SetPictureDevice's fixed states, set again on every new device.
TEST_F(D3DTest, EveryNewDeviceGetsThePictureStates) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    pic->SetBlendMode(BlendAdditive);
    pic->SetTextureWrap(true);
    pic->SetLinearFiltering(true);
    pic->BlitAlpha(0, 0, 4, 4, 0, 0, false, false);
    window->SetFullScreen(true);
    IDirect3DDevice7* d = window->Device();
    ASSERT_NE(d, nullptr);
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } render[] = {{D3DRENDERSTATE_LIGHTING, 0},      {D3DRENDERSTATE_ZENABLE, 0},
                  {D3DRENDERSTATE_CULLMODE, 1},      {D3DRENDERSTATE_COLORVERTEX, 1},
                  {D3DRENDERSTATE_SRCBLEND, 5},      {D3DRENDERSTATE_DESTBLEND, 6},
                  {D3DRENDERSTATE_TEXTUREPERSPECTIVE, 0}, {D3DRENDERSTATE_ALPHATESTENABLE, 0},
                  {D3DRENDERSTATE_DITHERENABLE, 0},  {D3DRENDERSTATE_CLIPPING, 1},
                  {D3DRENDERSTATE_ANTIALIAS, 0},     {D3DRENDERSTATE_EDGEANTIALIAS, 0}};
    for (auto r : render) {
        DWORD v = 99;
        d->GetRenderState(r.state, &v);
        EXPECT_EQ(v, r.value) << "render state " << r.state;
    }
    const struct {
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
    } stage[] = {{D3DTSS_ALPHAARG1, 2}, {D3DTSS_ALPHAARG2, 0}, {D3DTSS_ALPHAOP, 4},    {D3DTSS_ADDRESS, 3},
                 {D3DTSS_ADDRESSU, 3},  {D3DTSS_ADDRESSV, 3},  {D3DTSS_MAGFILTER, 1}, {D3DTSS_MINFILTER, 1}};
    for (auto t : stage) {
        DWORD v = 99;
        d->GetTextureStageState(0, t.state, &v);
        EXPECT_EQ(v, t.value) << "stage state " << t.state;
    }
}

TEST_F(D3DTest, DeviceFallsBackThroughTheThreeKinds) {
    virt::FailCall("Direct3D.CreateDevice.TnLHal");
    virt::FailCall("Direct3D.CreateDevice.Hal");
    Open();
    EXPECT_NE(window->Device(), nullptr);
    EXPECT_TRUE(virt::MessageBoxes().empty());
    delete window;
    window = nullptr;
    virt::Reset();
    virt::FailCall("Direct3D.CreateDevice.TnLHal");
    virt::FailCall("Direct3D.CreateDevice.Hal");
    virt::FailCall("Direct3D.CreateDevice.RGB");
    window = static_cast<QorWindowD3D*>(CreateGameWindow(false, false));
    EXPECT_FALSE(window->OpenWindow(800, 600, 16, true, "Tarvok"));
    EXPECT_TRUE(virt::MessageBoxes().empty());
    EXPECT_EQ(PictureDevice(), nullptr);
}

TEST_F(D3DTest, EveryLayerObjectIsReleased) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    pic->SelectTexture();
    window->SetFullScreen(true);
    window->SetFullScreen(false);
    delete window;
    window = nullptr;
    EXPECT_GT(ddraw_testing::LiveObjects(), 0);  // the texture keeps its DirectDraw object
    pic.reset();
    EXPECT_EQ(ddraw_testing::LiveObjects(), 0);
}

TEST_F(D3DTest, FlipHandlesOneMessagePresentsAndPaces) {
    Open();
    static int seen = 0;
    seen = 0;
    window->SetMessageHook([](HWND, uint32_t message, uint32_t, int32_t) {
        if (message == WM_USER) ++seen;
        return true;
    });
    for (int i = 0; i < 3; ++i) PostMessageA(window->GetWindowHandle(), WM_USER, 0, 0);
    const uint64_t frames = virt::FramesPresented();
    const uint32_t t0 = GetMilliseconds();
    window->Flip(false, true);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(virt::FramesPresented(), frames + 1);
    window->Flip(false, true);
    EXPECT_EQ(seen, 2);
    EXPECT_GE(GetMilliseconds() - t0, 16u);  // the retrace paces
    // The frame spacing of SetMaxFrameRate.
    struct {
        int fps, spacing;
    } rates[] = {{60, 16}, {1000, 1}, {1001, 0}, {-5, 0}, {0, 0}};
    for (auto r : rates) EXPECT_EQ(QorSpacingFromFrameRate(r.fps), r.spacing) << r.fps;
    uint32_t last = GetMilliseconds();
    const uint32_t start = last;
    QorFlipSpacing(&last, GetMilliseconds(), 40);
    EXPECT_GE(last - start, 40u);
}

TEST_F(D3DTest, BackgroundWaitEndsOnFocusAndOnClose) {
    Open();
    HWND hwnd = window->GetWindowHandle();
    virt::SetFocus(hwnd, false);
    virt::AtPoll(virt::Polls() + 3, [hwnd] { virt::SetFocus(hwnd, true); });
    window->Flip(true, true);
    EXPECT_TRUE(window->HasFocus());
    EXPECT_FALSE(window->IsQuitRequested());
    virt::SetFocus(hwnd, false);
    virt::AtPoll(virt::Polls() + 3, [hwnd] { virt::RequestClose(hwnd); });
    window->Flip(true, true);
    EXPECT_TRUE(window->IsQuitRequested());
    EXPECT_FALSE(window->HasFocus());
}

TEST_F(D3DTest, FullScreenAndBackKeepPicturesDrawable) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(8, 8, [](int, int) { return 0xFF00FC00u; }));
    for (bool full : {true, true, false, true, false}) {
        SCOPED_TRACE(full);
        const bool switches = window->IsFullScreen() != full;
        IDirect3DDevice7* before = window->Device();
        window->SetFullScreen(full);
        ASSERT_NE(window->Device(), nullptr);
        EXPECT_EQ(window->IsFullScreen(), full);
        if (switches) EXPECT_EQ(CurrentTexture, nullptr);
        else EXPECT_EQ(window->Device(), before);  // the second call does nothing
        EXPECT_EQ(window->BackBuffer()->Width(), 800);
        Clear(0, 0, 0);
        pic->Blit(0, 0, 8, 8, 10, 10, false, false);
        window->Flip(false, false);
        EXPECT_EQ(virt::LastFrame().Rgb(12, 12), Rgb(0, 252, 0));
        bool fullscreen = false;
        for (const auto& w : virt::Windows())
            if (w.hwnd == window->GetWindowHandle()) fullscreen = w.fullscreen;
        EXPECT_EQ(fullscreen, full);
    }
}

TEST_F(D3DTest, WindowProcedureAndEvents) {
    Open();
    HWND hwnd = window->GetWindowHandle();
    static QorEvent last;
    window->SetEventCallback([](QorEvent* e) {
        last = *e;
        return e->messageId != WM_CLOSE;  // suppresses the close
    });
    SendMessageA(hwnd, WM_KEYUP, 0x41, 0x001E0001);
    EXPECT_EQ(last.eventType, KeyUp);
    EXPECT_EQ(last.character, 0x41);
    EXPECT_EQ(last.virtualKey, 0x41u);
    SendMessageA(hwnd, WM_KEYDOWN, 0x6C, 0x001E0001);
    EXPECT_EQ(last.keyCode, kQorKeyNone);
    EXPECT_EQ(last.character, 0x1E);
    SendMessageA(hwnd, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(last.eventType, ButtonDown);
    EXPECT_EQ(last.button, 2);
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(window->IsQuitRequested());
    window->SetEventCallback(nullptr);
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(window->IsQuitRequested());
    EXPECT_TRUE(IsWindow(hwnd));
}

// ---------------------------------------------------------------- loading

class LoadTest : public D3DTest {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.Path(name);
        EXPECT_TRUE(qortest::WriteFile(path, bytes));
        return path;
    }
    qortest::TempFolder dir;
};

TEST_F(LoadTest, PictureNameRules) {
    // The name as written (this back end) and lower-cased (the OpenGL one).
    struct {
        const char* name;
        uint32_t asWritten, lowerCased;
    } names[] = {{"a.tga", 7, 7},      {"title.png.tga", 4, 4}, {"X.TGA", 0, 7},
                 {"a.jpeg", 0, 0},     {"noext", 0, 0},         {"b.jpg", 3, 3},
                 {"c.bmp", 1, 1},      {"C:\\tmp.png\\pic.tga", 7, 7},
                 {"/x.bmp/a.tga", 7, 7}, {"Shot.Png.TGA", 0, 4}, {"D:\\PICS.PNG\\A.BMP", 0, 1}};
    for (auto n : names) {
        EXPECT_EQ(PictureFormatOfName(n.name, PictureNameCase::AsWritten), n.asWritten) << n.name;
        EXPECT_EQ(PictureFormatOfName(n.name, PictureNameCase::LowerCased), n.lowerCased) << n.name;
    }

    Open();
    const auto tga = qortest::MakeTga(20, 10, 32, qortest::Pattern);
    QorGraphicD3D pic;
    EXPECT_TRUE(pic.LoadPicture(Write("ok.tga", tga).c_str(), true, true));
    EXPECT_EQ(pic.GetPictureWidth(), 20);
    EXPECT_FALSE(pic.LoadPicture(Write("CAPS.TGA", tga).c_str(), true, true));
    EXPECT_EQ(pic.Texture(), nullptr);
    EXPECT_EQ(pic.GetPictureWidth(), 20);  // the size of the freed picture stays
    EXPECT_FALSE(pic.LoadPicture(Write("a.jpeg", tga).c_str(), true, true));
    EXPECT_FALSE(pic.LoadPicture(dir.Path("missing.tga").c_str(), true, true));
    EXPECT_FALSE(pic.LoadPicture(Write("empty.tga", {}).c_str(), true, true));
    EXPECT_TRUE(pic.LoadPicture(Write("garbage.png", {1, 2, 3, 4, 5, 6, 7, 8}).c_str(), true, true));
    EXPECT_EQ(pic.GetPictureWidth(), 0);
    EXPECT_EQ(pic.TextureWidth(), 1);
    // A folder whose name holds another extension does not change the decoder.
    std::filesystem::create_directories(dir.Path("dir.png"));
    EXPECT_TRUE(pic.LoadPicture(Write("dir.png/inner.tga", tga).c_str(), true, true));
    EXPECT_EQ(pic.GetPictureWidth(), 20);
    std::filesystem::remove_all(dir.Path("dir.png"));
    // A name longer than the field (the system's path limit) is not loaded.
    EXPECT_FALSE(pic.LoadPicture(std::string(kMaxPath, 'a').append(".tga").c_str(), true, true));
    EXPECT_STREQ(pic.FileName(), "");
}

TEST_F(LoadTest, NoDeviceMeansNoLoad) {
    const auto tga = qortest::MakeTga(4, 4, 32, qortest::Pattern);
    QorGraphicD3D pic;
    EXPECT_FALSE(pic.LoadPicture(Write("early.tga", tga).c_str(), true, true));
    EXPECT_STREQ(pic.FileName(), "");
}

TEST_F(LoadTest, TextureSidesAndTexelWords) {
    Open();
    struct {
        int w, h;
        bool high;
        int side;
    } sides[] = {{255, 200, true, 256}, {256, 256, true, 512}, {1, 1, true, 2},
                 {256, 256, false, 256}, {257, 10, false, 512}, {1, 1, false, 1}};
    for (auto s : sides) {
        QorGraphicD3D pic;
        const std::string f = Write("side.tga", qortest::MakeTga(s.w, s.h, 24, qortest::Pattern));
        ASSERT_TRUE(pic.LoadPicture(f.c_str(), s.high, false));
        EXPECT_EQ(pic.TextureWidth(), s.side) << s.w << "x" << s.h << " " << s.high;
        EXPECT_EQ(pic.Texture()->Width(), s.side);
    }
    // Texel words of the three formats, with the magenta key set before loading.
    const auto tga = qortest::MakeTga(2, 1, 32, [](int x, int) {
        return x == 0 ? qortest::Rgba{255, 0, 255, 255} : qortest::Rgba{0x80, 0x40, 0x20, 200};
    });
    const std::string f = Write("words.tga", tga);
    auto word = [](QorGraphicD3D& p, int x) {
        DDSURFACEDESC2 d{};
        p.Texture()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        const uint8_t* bits = static_cast<const uint8_t*>(d.lpSurface);
        const uint32_t w = d.ddpfPixelFormat.dwRGBBitCount == 32 ? reinterpret_cast<const uint32_t*>(bits)[x]
                                                                  : reinterpret_cast<const uint16_t*>(bits)[x];
        p.Texture()->Unlock(nullptr);
        return w;
    };
    QorGraphicD3D pic;
    pic.SetTransparentColor(true, 255, 0, 255);
    ASSERT_TRUE(pic.LoadPicture(f.c_str(), true, false));  // 8-8-8-8 keeps alpha whatever alpha says
    EXPECT_EQ(word(pic, 0), 0x00FF00FFu);
    EXPECT_EQ(word(pic, 1), 0xC8804020u);
    ASSERT_TRUE(pic.LoadPicture(f.c_str(), false, true));  // 4-4-4-4
    EXPECT_EQ(word(pic, 0), 0x0F0Fu);
    EXPECT_EQ(word(pic, 1), 0xC842u);
    ASSERT_TRUE(pic.LoadPicture(f.c_str(), false, false));  // 5-5-5: opaque, no key
    EXPECT_EQ(word(pic, 0), 0x7C1Fu);
    EXPECT_EQ(word(pic, 1), uint32_t((0x80 >> 3) << 10 | (0x40 >> 3) << 5 | (0x20 >> 3)));
    // MakeFromPixels swaps red and blue.
    std::vector<uint32_t> px(15, 0);
    px[0] = 0x80332211u;
    QorGraphicD3D made;
    ASSERT_TRUE(made.MakeFromPixels(px.data(), 3, 5, false));
    EXPECT_EQ(made.TextureWidth(), 3);
    EXPECT_EQ(made.TextureHeight(), 5);
    EXPECT_EQ(word(made, 0), 0x80112233u);
    EXPECT_FALSE(made.MakeFromPixels(nullptr, 3, 5, false));
    EXPECT_FALSE(made.MakeFromPixels(px.data(), 0, 5, false));
    // A side beyond the layer's limit is refused, not allocated.
    std::vector<uint32_t> wide(9000, 0xFFFFFFFFu);
    EXPECT_FALSE(made.MakeFromPixels(wide.data(), 9000, 1, false));
    EXPECT_EQ(made.Texture(), nullptr);
    // A header claiming 65535 x 65535 is refused, not allocated.
    auto huge = qortest::MakeTga(1, 1, 24, qortest::Pattern);
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    EXPECT_FALSE(pic.LoadPicture(Write("huge.tga", huge).c_str(), true, true) && pic.GetPictureWidth() > 8192);
}

TEST_F(LoadTest, LostTextureReloadsFromItsFileAndNeverDrawsAnotherTexture) {
    Open();
    const std::string f = Write("green.tga", qortest::MakeTga(8, 8, 24, [](int, int) {
        return qortest::Rgba{0, 255, 0, 255};
    }));
    QorGraphicD3D pic;
    ASSERT_TRUE(pic.LoadPicture(f.c_str(), true, true));
    std::unique_ptr<QorGraphicD3D> red(MakePicture(8, 8, [](int, int) { return 0xFFF80000u; }));
    Clear(0, 0, 0);
    red->Blit(0, 0, 8, 8, 0, 0, false, false);
    pic.Texture()->MarkLost();
    pic.Blit(0, 0, 8, 8, 20, 0, false, false);  // reloaded from its own file name
    EXPECT_STREQ(pic.FileName(), f.c_str());
    std::remove(f.c_str());
    red->Blit(0, 0, 8, 8, 0, 0, false, false);
    pic.Texture()->MarkLost();
    pic.Blit(0, 0, 8, 8, 40, 0, false, false);  // the reload fails: nothing drawn
    EXPECT_EQ(pic.Texture(), nullptr);
    // SelectTexture(A), a draw of B, a draw of A: A shows.
    std::unique_ptr<QorGraphicD3D> blue(MakePicture(8, 8, [](int, int) { return 0xFF0000F8u; }));
    blue->SelectTexture();
    red->Blit(0, 0, 8, 8, 60, 0, false, false);
    blue->Blit(0, 0, 8, 8, 80, 0, false, false);
    const auto s = Screen("reload");
    EXPECT_EQ(s.At(22, 2), Rgb(0, 252, 0));
    EXPECT_EQ(s.At(42, 2), 0u);
    EXPECT_EQ(s.At(82, 2), Rgb(0, 0, 248));
}

}  // namespace
}  // namespace d3dtest
