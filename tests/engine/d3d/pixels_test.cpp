// Pixel tests of the Direct3D pictures, read back from the RGB 5-6-5 back
// buffer through GrabScreen.

#include <cmath>
#include <memory>

#include "tests/engine/d3d/d3d_support.h"

namespace d3dtest {
namespace {

// Texel (x, y) of the coded pattern: red 8x, green 4y, blue 248 (exact in 5-6-5).
uint32_t Code(int x, int y) { return 0xFF000000u | (uint32_t(x * 8 & 0xFF) << 16) | (uint32_t(y * 4 & 0xFF) << 8) | 0xF8; }

// The name doubles as the trace label and as the PNG's file name, so two cases with one name would
// overwrite each other's picture.
struct BlitCase {
    const char* name;
    bool flipX, flipY;
};

TEST_F(D3DTest, BlitCoversItsRectangleTexelForTexelInEveryFlip) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(32, 32, Code));
    const BlitCase cases[] = {{"blit_plain", false, false},
                              {"blit_flipx", true, false},
                              {"blit_flipy", false, true},
                              {"blit_flipxy", true, true}};
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0, 0, 0);
        pic->Blit(0, 0, 32, 32, 100, 50, c.flipX, c.flipY);
        const auto s = Screen(c.name);
        int wrong = 0;
        // The scan reaches 10 pixels past the 32 x 32 square on each side, so a row or column too
        // many counts as wrong just as a missing one does. Blue is 248 in each texel of the
        // pattern, so no texel can pass for the black around it.
        for (int y = 40; y < 92; ++y)
            for (int x = 90; x < 142; ++x) {
                const bool in = x >= 100 && x <= 131 && y >= 50 && y <= 81;
                int tx = x - 100, ty = y - 50;
                // The expected texel is mirrored, not the position: with flipX, pixel x = 100 must
                // show texel column 31 and x = 131 column 0, while the square itself stays where
                // it was.
                if (c.flipX) tx = 31 - tx;
                if (c.flipY) ty = 31 - ty;
                const uint32_t want = in ? (Code(tx, ty) & 0xFFFFFF) : 0;
                if (s.At(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(D3DTest, BlitTruncatesItsSourceRectangleAndIgnoresAlpha) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(32, 32, [](int x, int y) { return Code(x, y) & 0x00FFFFFF; }));
    Clear(0, 0, 0);
    // Both the offset and the far edge lose their fraction. Rounding would give 1..32 instead, the
    // same 31 pixels wide but starting at texel (1, 1), which the check of pixel (10, 10) tells
    // apart.
    pic->Blit(0.9f, 0.9f, 31.9f, 31.9f, 10, 10, false, false);  // as 0..31
    const auto s = Screen("blit_truncated");
    EXPECT_EQ(s.At(10, 10), Code(0, 0) & 0xFFFFFF);  // alpha 0 texels still show their colour
    // 31 texels from pixel 10 on end at pixel 40 with texel 30; pixel 41 must still be background.
    EXPECT_EQ(s.At(40, 40), Code(30, 30) & 0xFFFFFF);
    EXPECT_EQ(s.At(41, 41), 0u);
}

TEST_F(D3DTest, FillRectangleCoversExactlyItsPixelsWithModeOneFactors) {
    Open();
    std::unique_ptr<QorGraphicD3D> glow(MakePicture(8, 8, [](int, int) { return 0xFFFFFFFFu; }));
    glow->SetBlendMode(BlendAdditive);
    Clear(0, 0, 0.5f);
    glow->BlitAlpha(0, 0, 8, 8, 300, 300, false, false);  // leaves the additive factors set
    // The fill has to follow the additive draw directly, as it must set its own blend factors.
    // With the leftover ones the red would be added to the blue clear and the blue would still
    // show.
    glow->FillRectangle(10, 10, 20, 20, 1, 0, 0, 1);
    const auto s = Screen("fill_rectangle");
    // The background is sampled from the screen, so the four edge checks don't depend on how a
    // blue of 0.5 is rounded to 5 bits. They show the rectangle as half open: 10 to 19 are
    // covered, 20 is not.
    const uint32_t blue = s.At(0, 0);
    EXPECT_EQ(s.CountOther(10, 10, 20, 20, Rgb(248, 0, 0)), 0);  // opaque red, not added
    EXPECT_EQ(s.At(9, 10), blue);
    EXPECT_EQ(s.At(20, 10), blue);
    EXPECT_EQ(s.At(10, 9), blue);
    EXPECT_EQ(s.At(10, 20), blue);
}

TEST_F(D3DTest, BlendModesOnRgb565) {
    Open();
    // Source (200, 100, 40) at alpha 128 over the background (80, 160, 240).
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(16, 16, [](int, int) { return 0x80C86428u; }));
    auto ch = [](uint32_t v, int sh) { return (v >> sh) & 255; };
    // Each background channel already fits 5-6-5, so the expected sums start from the value the
    // back buffer can really hold.
    const uint32_t bg = Exact565(Rgb(80, 160, 240));
    struct Case {
        int mode;
        int r, g, b;  // expected before truncation to 5-6-5
    } cases[] = {
        {0, 80 + 100, 160 + 50, 255},          // src x a + dst (saturated)
        {1, (200 * 128 + 80 * 127 + 127) / 255, (100 * 128 + 160 * 127 + 127) / 255, (40 * 128 + 240 * 127 + 127) / 255},
        {2, 200 + 40, 100 + 80, 40 + 120},    // src + dst x (1 - a)
        {3, 40, 80, 120},                      // dst x (1 - a)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window->SetClearColor(ch(bg, 16) / 255.0f, ch(bg, 8) / 255.0f, ch(bg, 0) / 255.0f, 1);
        window->SetView(0, 0, 0, 1, true);
        pic->SetBlendMode(c.mode);
        // An unknown mode must leave the previous one in force. If it were stored or reset the
        // mode, the colours below would no longer match the case.
        pic->SetBlendMode(7);  // ignored
        pic->BlitAlpha(0, 0, 16, 16, 50, 50, false, false);
        const auto s = Screen("blend_mode_" + std::to_string(c.mode));
        const uint32_t want = Exact565(Rgb(std::min(c.r, 255), std::min(c.g, 255), std::min(c.b, 255)));
        // The tolerance is one step of the channel: 8 for the 5-bit red and blue, 4 for the 6-bit
        // green. It absorbs rounding in the blend but not a wrong blend factor.
        EXPECT_NEAR(int(ch(s.At(55, 55), 16)), int(ch(want, 16)), 8);
        EXPECT_NEAR(int(ch(s.At(55, 55), 8)), int(ch(want, 8)), 4);
        EXPECT_NEAR(int(ch(s.At(55, 55), 0)), int(ch(want, 0)), 8);
    }
    // Mode 0 saturates to white.
    std::unique_ptr<QorGraphicD3D> white(MakePicture(4, 4, [](int, int) { return 0xFFFFFFFFu; }));
    white->SetBlendMode(BlendAdditive);
    Clear(0.5f, 0.5f, 0.5f);
    white->BlitAlpha(0, 0, 4, 4, 0, 0, false, false);
    EXPECT_EQ(Screen("blend_saturate").At(1, 1), Rgb(248, 252, 248));
}

TEST_F(D3DTest, TintAndDrawAlpha) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(8, 8, [](int, int) { return 0xFFF8FCF8u; }));
    Clear(0, 0, 0);
    pic->SetTint(1, 0, 0, 0.5f);
    // The tint's alpha of 0.5 has no effect on Blit, which gives full red 248; BlitAlpha with the
    // same tint gives about half of that, 124, over black.
    pic->Blit(0, 0, 8, 8, 0, 0, false, false);       // reddened, opaque
    pic->BlitAlpha(0, 0, 8, 8, 20, 0, false, false);  // reddened, half alpha
    // A tint of all ones counts as no tint. The next draw then gets its half strength from its own
    // alpha argument, and its green of 252 / 2 = 126 shows that the red tint, which removed green,
    // is gone.
    pic->SetTint(1, 1, 1, 1);
    EXPECT_FALSE(pic->TintOn());
    pic->BlitAlphaRotoZoom(0, 0, 8, 8, 40, 0, 0, 1, 0.5f, false, false);
    const auto s = Screen("tint");
    EXPECT_EQ(s.At(3, 3), Rgb(248, 0, 0));
    EXPECT_NEAR(int(s.R(23, 3)), 124, 8);
    EXPECT_EQ(s.G(23, 3), 0);
    EXPECT_NEAR(int(s.G(43, 3)), 126, 4);
    // Components outside 0..1 are clamped when the tint is read back: 2 becomes 1 and -1 becomes
    // 0, while 0.5 is kept.
    pic->SetTint(2, -1, 0.5f, 1);
    float t[4];
    pic->TintColour(t);
    EXPECT_TRUE(pic->TintOn());
    EXPECT_EQ(t[0], 1.0f);
    EXPECT_EQ(t[1], 0.0f);
    EXPECT_EQ(t[2], 0.5f);
}

// The bounding box of the pixels that differ from black.
struct Box {
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
};
// Works on a screen cleared to black, and black texels in a picture would not be counted.
Box Covered(const qortest::ScreenReader& s) {
    Box b;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (s.At(x, y) != 0) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST_F(D3DTest, RotoZoomCentresAndTurns) {
    Open();
    // A 64 x 64 picture with a red top-left quarter.
    std::unique_ptr<QorGraphicD3D> pic(
        MakePicture(64, 64, [](int x, int y) { return x < 32 && y < 32 ? 0xFFF80000u : 0xFF0000F8u; }));
    Clear(0, 0, 0);
    // This draw grows about the centre of the unzoomed picture, 100 + 32 - 0.5 = 131.5. At zoom 2
    // it reaches 64 pixels to each side, 67.5 to 195.5, which covers pixels 68 to 195.
    pic->BlitAlphaRotoZoom(0, 0, 64, 64, 100, 100, 0, 2, 1, false, false);  // centre (131.5, 131.5)
    Box b = Covered(Screen("rotozoom_alpha_zoom2"));
    EXPECT_EQ(b.x0, 68);
    EXPECT_EQ(b.x1, 195);
    EXPECT_EQ(b.y0, 68);
    EXPECT_EQ(b.y1, 195);
    Clear(0, 0, 0);
    // Without alpha the top-left corner stays at the given point and the picture grows right and
    // down: the centre is 100 + 64 - 0.5 = 163.5, covering pixels 100 to 227.
    pic->BlitRotoZoom(0, 0, 64, 64, 100, 100, 0, 2, false, false);  // centre (163.5, 163.5)
    b = Covered(Screen("rotozoom_zoom2"));
    EXPECT_EQ(b.x0, 100);
    EXPECT_EQ(b.x1, 227);
    EXPECT_EQ(b.y0, 100);
    EXPECT_EQ(b.y1, 227);
    // 90 degrees counter-clockwise: the red top-left quarter goes to the bottom left.
    Clear(0, 0, 0);
    pic->BlitAlphaRotoZoom(0, 0, 64, 64, 300, 300, 90, 1, 1, false, false);
    const auto s = Screen("rotozoom_90");
    // A clockwise turn would bring the red quarter to the top right and leave this point blue; no
    // turn at all would leave (310, 310) red.
    EXPECT_EQ(s.At(310, 355), Rgb(248, 0, 0));
    EXPECT_EQ(s.At(310, 310), Rgb(0, 0, 248));
    // Nothing for alpha <= 0 and zoom 0.
    Clear(0, 0, 0);
    pic->BlitAlphaRotoZoom(0, 0, 64, 64, 100, 100, 0, 1, 0, false, false);
    pic->BlitAlphaRotoZoom(0, 0, 64, 64, 100, 100, 0, 1, -0.5f, false, false);
    pic->BlitAlphaRotoZoom(0, 0, 64, 64, 100, 100, 0, 0, 1, false, false);
    pic->BlitRotoZoom(0, 0, 64, 64, 100, 100, 0, 0, false, false);
    EXPECT_EQ(Covered(Screen("rotozoom_nothing")).x1, -1);
}

TEST_F(D3DTest, OddSpriteShowsEveryTexelOnce) {
    Open();
    // With odd sides the centre falls on a different pixel fraction than with even ones, where a
    // half-pixel slip would repeat or drop a row or column of texels.
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(31, 27, Code));
    Clear(0, 0, 0);
    pic->BlitAlphaRotoZoom(0, 0, 31, 27, 200, 200, 0, 1, 1, false, false);
    const auto s = Screen("odd_sprite");
    // The sprite's position is taken from what was drawn, so the test fixes its size and texels
    // but not where it lands. The size is asserted first because the texel loop is meaningless if
    // the box is off.
    const Box b = Covered(s);
    ASSERT_EQ(b.x1 - b.x0 + 1, 31);
    ASSERT_EQ(b.y1 - b.y0 + 1, 27);
    int wrong = 0;
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 31; ++x)
            if (s.At(b.x0 + x, b.y0 + y) != (Code(x, y) & 0xFFFFFF)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(D3DTest, ViewOffsetAndClearColour) {
    Open();
    window->SetClearColor(1, 0.5f, 0.25f, 1);
    // Channels are truncated, not rounded: 0.5 x 255 = 127.5 gives 7F and 0.25 x 255 = 63.75 gives
    // 3F.
    EXPECT_EQ(window->ClearColor(), 0xFFFF7F3Fu);
    window->SetView(-37.5f, 12, 0, 1, true);
    // A picture that was never given texels is enough for FillRectangle, which draws a plain
    // colour.
    QorGraphicD3D shapes;
    shapes.FillRectangle(100, 100, 110, 110, 0, 0, 0, 1);
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(4, 4, [](int, int) { return 0xFFF8FCF8u; }));
    pic->Blit(0, 0, 4, 4, 200, 200, false, false);
    const auto s = Screen("view_offset");
    EXPECT_EQ(s.At(0, 0), Rgb(248, 124, 56));  // 5-6-5 (31, 31, 7)
    // 37.5 further left and 12 higher: the fill's edges fall at 62.5..72.5.
    EXPECT_EQ(s.CountOther(63, 88, 73, 98, 0), 0);
    EXPECT_NE(s.At(62, 90), 0u);
    EXPECT_NE(s.At(73, 90), 0u);
    // The blit's edges land on whole numbers: 162..165, 188..191.
    EXPECT_EQ(s.CountOther(162, 188, 166, 192, Rgb(248, 252, 248)), 0);
    EXPECT_NE(s.At(161, 188), Rgb(248, 252, 248));
    EXPECT_NE(s.At(166, 188), Rgb(248, 252, 248));
    // A quarter turn (90 x 6.28 / 360 radians) counter-clockwise about
    // (400, 300): a square right of the centre lands above it.
    window->SetView(0, 0, 90, 1, true);
    shapes.FillRectangle(500, 295, 510, 305, 0, 0, 0, 1);
    const auto turned = Screen("view_turned");
    // The square's centre is 105 right of the view's centre, so it moves to 105 above it, (400,
    // 195). The checked area stays a pixel inside the edges, since 1.57 radians is slightly less
    // than a true quarter turn.
    EXPECT_EQ(turned.CountOther(396, 191, 405, 200, 0), 0);
    EXPECT_NE(turned.At(505, 300), 0u);
    EXPECT_NE(turned.At(400, 310), 0u);
}

TEST_F(D3DTest, GrabRoundTripIsLossless) {
    Open();
    Clear(1, 1, 1);
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(256, 64, [](int x, int y) {
        return 0xFF000000u | (uint32_t(x) << 16) | (uint32_t(y * 3) << 8) | uint32_t(255 - x);
    }));
    // Turning, zooming and blending the gradient spreads many different colours over the screen,
    // so a loss in any channel has a chance to show.
    pic->BlitAlphaRotoZoom(0, 0, 256, 64, 100, 100, 17, 1.3f, 0.6f, false, false);
    const auto before = Screen("grab_before");
    EXPECT_EQ(before.At(799, 599), Rgb(248, 252, 248));  // white reads 248, 252, 248
    QorGraphicD3D grab;
    ASSERT_TRUE(grab.GrabScreen(nullptr));
    EXPECT_EQ(grab.GetPictureWidth(), 800);
    // The texture is exactly as wide as the screen, not padded to a power of two such as 1024.
    EXPECT_EQ(grab.TextureWidth(), 800);
    // Clearing first means that matching pixels can come only from the grabbed picture, not from
    // what was still on the back buffer.
    Clear(0, 0, 0);
    grab.Blit(0, 0, 800, 600, 0, 0, false, false);
    const auto after = Screen("grab_after");
    int differ = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) differ += before.At(x, y) != after.At(x, y);
    EXPECT_EQ(differ, 0);
    // The reader's callback ran once for each pixel, beginning at (0, 0).
    EXPECT_EQ(before.calls(), 800 * 600);
    EXPECT_EQ(before.first(), std::make_pair(0u, 0u));
}

TEST_F(D3DTest, GrabCallbackValuesAreStoredByLowByte) {
    Open();
    Clear(0, 0, 0);
    qortest::ScreenReader reader(800, 600, false);
    // The low bytes are FF, FF and 02, and the blue 2 is lost in 5 bits, giving (248, 252, 0).
    // Clamping to 0..255 would instead give no green and full blue.
    reader.change = [](unsigned, unsigned, int* r, int* g, int* b) { *r = 0x1FF, *g = -1, *b = 0x102; };
    QorGraphicD3D grab;
    ASSERT_TRUE(reader.Read(&grab));
    grab.Blit(0, 0, 800, 600, 0, 0, false, false);
    EXPECT_EQ(Screen("grab_callback").At(5, 5), Rgb(248, 252, 0));
}

TEST_F(D3DTest, Rgb555BackBufferIsGrabbedCorrectly) {
    // The layout is chosen before Open, which brings up the back buffer that it describes.
    ddraw_testing::SetBackBuffer555(true);
    ddraw_testing::SetPitchPadding(12);
    Open();
    EXPECT_EQ(window->BackBuffer()->Layout(), PixelLayout::RGB555);
    Clear(1, 0.5f, 0.25f);
    const auto s = Screen("rgb555");
    // Green shows the layout: 127 keeps 5 bits here, 15 x 8 = 120, where 5-6-5 would read 124.
    EXPECT_EQ(s.At(10, 10), Rgb(248, 120, 56));
}

TEST_F(D3DTest, ScreenshotScalesIntoTheBackBufferAndWritesTheFile) {
    Open();
    qortest::TempFolder dir;
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(400, 300, [](int x, int y) {
        return x < 200 ? (y < 150 ? 0xFFF80000u : 0xFF00FC00u) : 0xFF0000F8u;
    }));
    Clear(0, 0, 0);
    pic->Blit(0, 0, 400, 300, 0, 0, false, false);
    pic->Blit(0, 0, 400, 300, 400, 300, false, false);
    QorGraphicD3D shot;
    const std::string file = dir.Path("shot.bmp");
    // At half size each 200 x 150 colour block shrinks to 100 x 75. Red then fills rows 0 to 74
    // and green 75 to 149, so the sample rows 40 and 110 are far enough from the borders not to
    // mind a shift of one row.
    ASSERT_TRUE(shot.SaveScreenshot(file.c_str(), 0, 400, 300));
    const auto bytes = qortest::ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CxImage> image(DecodeImage(bytes.data(), uint32_t(bytes.size()), CXIMAGE_FORMAT_BMP));
    ASSERT_EQ(image->GetWidth(), 400u);
    ASSERT_EQ(image->GetHeight(), 300u);
    // The scaled copy stays on the back buffer, one row low.
    const auto s = Screen("screenshot_back_buffer");
    EXPECT_EQ(s.At(50, 40), Rgb(248, 0, 0));
    EXPECT_EQ(s.At(50, 110), Rgb(0, 252, 0));
    // CxImage counts rows from the bottom, so row 40 from the top of a 300-row image is 299 - 40 =
    // 259.
    const RGBQUAD top = ImagePixel(image.get(), 50, 299 - 40, false);
    EXPECT_EQ(top.rgbRed, 248);
    // Format 9 writes nothing and reports true; PNG of the whole screen.
    const std::string none = dir.Path("none.png");
    EXPECT_TRUE(shot.SaveScreenshot(none.c_str(), 9, 0, 0));
    EXPECT_FALSE(qortest::FileExists(none));
    const std::string png = dir.Path("whole.png");
    // A size of 0 x 0 stands for the whole screen, here 800 x 600.
    EXPECT_TRUE(shot.SaveScreenshot(png.c_str(), 3, 0, 0));
    const auto pbytes = qortest::ReadBytes(png);
    std::unique_ptr<CxImage> whole(DecodeImage(pbytes.data(), uint32_t(pbytes.size()), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(whole->GetWidth(), 800u);
    EXPECT_EQ(whole->GetHeight(), 600u);
}

TEST_F(D3DTest, FadeDarkensWhateverFactorsTheLastDrawLeft) {
    Open();
    std::unique_ptr<QorGraphicD3D> glow(MakePicture(8, 8, [](int, int) { return 0xFFFFFFFFu; }));
    glow->SetBlendMode(BlendAdditive);
    Clear(1, 1, 1);
    glow->BlitAlpha(0, 0, 8, 8, 0, 0, false, false);
    // A negative fade is clamped to 0, which is fully dark. The darkening is drawn by Flip, so the
    // result is read from the frame shown; with the additive factors left by the glow, black would
    // add nothing and the screen would stay white.
    window->SetFade(-0.5f);
    EXPECT_EQ(window->Fade(), 0.0f);
    window->Flip(false, false);
    const virt::Frame& f = virt::LastFrame();
    ASSERT_EQ(f.width, 800);
    EXPECT_EQ(f.Rgb(400, 300), 0u);  // opaque black, not added black
}

TEST_F(D3DTest, TiledAndQuadDraws) {
    Open();
    std::unique_ptr<QorGraphicD3D> pic(MakePicture(4, 4, [](int x, int y) { return (x + y) % 2 ? 0xFFF80000u : 0xFF0000F8u; }));
    Clear(0, 0, 0);
    // Needed for the repeat: pixel 17 is texel column 4, which wraps to column 0 and is blue.
    // Clamped to column 3 it would be red.
    pic->SetTextureWrap(true);
    pic->DrawTiled(0, 0, 64, 64, 4, 0);  // four tiles on each axis, 4 pixels a texel
    pic->SetTint(1, 1, 1, 0.5f);
    pic->BlitQuad(0, 0, 4, 0, 4, 4, 0, 4, 100, 100, 140, 100, 140, 140, 100, 140);
    const auto s = Screen("tiled_quad");
    EXPECT_EQ(s.At(1, 1), Rgb(0, 0, 248));
    EXPECT_EQ(s.At(5, 1), Rgb(248, 0, 0));
    EXPECT_EQ(s.At(17, 1), Rgb(0, 0, 248));
    EXPECT_EQ(s.At(61, 61), s.At(1, 1));
    // Both triangles of the quad blend at the same strength; the diagonal is drawn once.
    EXPECT_EQ(s.At(101, 101), s.At(105, 105));
    EXPECT_EQ(s.At(110, 110), s.At(111, 111 - 10 + 10));
    EXPECT_NEAR(int(s.B(101, 101)), 124, 8);
}

}  // namespace
}  // namespace d3dtest
