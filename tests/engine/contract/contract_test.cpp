// The picture contract, one suite run on each display back end. Where the
// back ends differ by design, each row of the Backends table states its own
// expectation, side by side, so that a difference is a visible decision.
//
// Pixels are read through the interface: a scratch picture's GrabScreen with
// a callback (the OpenGL back end hands rows from the bottom).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/picture_files.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "platform/host/virtual/gl_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/imaging/imaging.h"

QORTEST_GL_LEAK_SUPPRESSIONS

namespace {

using qortest::Rgb;
using qortest::Rgba;
using qortest::ScreenReader;

constexpr int kW = 800, kH = 600;

// What the back ends do differently, by design.
struct Expect {
    bool lowerCasesExtensions;    // "X.TGA" loads
    bool freeKeepsSize;           // the size after FreePicture
    bool grabRowsFromBottom;      // the callback's row 0
    int plotRowShift;             // the row PlotPixel lights, relative to y
    bool tiledLosesOddPixel;      // DrawTiled with an odd width
    bool negativeStretchIsOpaque; // BlitAlphaStretched with alpha < 0 (no tint)
    bool screenshotRestores;      // the back buffer after a scaled SaveScreenshot
    bool screenshotCapped;        // a size beyond the screen gives the screen's
    int shortBlitLastTexel;       // the texel on the 10th pixel of a 10.7-pixel Blit from 8
    int tolerance;                // channel tolerance of the back buffer
    bool rotoZoomCentreMoves;     // BlitRotoZoom's centre moves with the zoom
};

struct Backend {
    const char* name;
    bool openGL;
    Expect expect;
};

// The back end's name where GoogleTest prints the parameter.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

const Backend kBackends[] = {
    {"OpenGL", true, {true, false, true, -1, true, true, true, true, 18, 2, false}},
    {"Direct3D", false, {false, true, false, 0, false, false, false, false, 17, 8, true}},
};

// A pattern whose neighbouring pixels differ by 32 or more in a channel, so
// that a one-pixel shift shows even on a 16-bit back buffer.
Rgba Coded(int x, int y) {
    return Rgba{static_cast<uint8_t>((x % 8) * 32), static_cast<uint8_t>((y % 8) * 32),
                static_cast<uint8_t>(((x / 8 + y / 8) % 8) * 32), 255};
}

class Contract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        virt::Reset();
        const Backend& b = GetParam();
        if (b.openGL && !virt::GLAvailable()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
        window.reset(CreateGameWindow(b.openGL, false));
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->OpenWindow(kW, kH, 16, true, "Tarvok"));
        reader = std::make_unique<ScreenReader>(kW, kH, b.expect.grabRowsFromBottom);
        Clear(0, 0, 0);
    }
    void TearDown() override {
        pictures.clear();
        window.reset();
    }

    const Expect& E() const { return GetParam().expect; }
    QorGraphic* Picture() {
        pictures.emplace_back(CreatePicture());
        return pictures.back().get();
    }
    void Clear(float r, float g, float b) {
        window->SetClearColor(r, g, b, 1);
        window->SetView(0, 0, 0, 1, true);
    }
    void Read() {
        if (!grabber) grabber = Picture();
        ASSERT_TRUE(reader->Read(grabber));
        window->ResetView();  // the grab reset the matrix
    }
    std::string Tga(const std::string& name, int w, int h, int bits, const qortest::PixelFn& fn) {
        std::string path = dir.Path(name);
        EXPECT_TRUE(qortest::WriteFile(path, qortest::MakeTga(w, h, bits, fn)));
        return path;
    }
    QorGraphic* Solid(int w, int h, Rgba c) {
        QorGraphic* p = Picture();
        EXPECT_TRUE(p->LoadPicture(Tga("solid.tga", w, h, 32, [c](int, int) { return c; }).c_str(), true, true));
        return p;
    }
    // A 20 x 10 picture, left half red, right half blue (null when it does not load).
    QorGraphic* Halves() {
        QorGraphic* p = Picture();
        const bool loaded = p->LoadPicture(Tga("halves.tga", 20, 10, 32, [](int x, int) {
                                               return x < 10 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
                                           }).c_str(),
                                           true, true);
        return loaded ? p : nullptr;
    }
    void ExpectNear(int x, int y, int r, int g, int b) {
        const int t = E().tolerance;
        EXPECT_NEAR(reader->R(x, y), r, t) << "at " << x << "," << y;
        EXPECT_NEAR(reader->G(x, y), g, t) << "at " << x << "," << y;
        EXPECT_NEAR(reader->B(x, y), b, t) << "at " << x << "," << y;
    }
    void ExpectCoded(int x, int y, Rgba c) { ExpectNear(x, y, c.r, c.g, c.b); }
    bool Lit(int x, int y) { return reader->At(x, y) != 0; }
    // Pixels of [x1,x2) x [y1,y2) within the tolerance of (r, g, b).
    int CountNear(int x1, int y1, int x2, int y2, int r, int g, int b) {
        int n = 0;
        const int t = E().tolerance;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (std::abs(reader->R(x, y) - r) <= t && std::abs(reader->G(x, y) - g) <= t &&
                    std::abs(reader->B(x, y) - b) <= t)
                    ++n;
        return n;
    }

    qortest::TempFolder dir;
    std::unique_ptr<QorWindow> window;
    std::vector<std::unique_ptr<QorGraphic>> pictures;
    QorGraphic* grabber = nullptr;
    std::unique_ptr<ScreenReader> reader;
};

TEST_P(Contract, NewPictureIsEmptyDrawsNothingButItsShapes) {
    QorGraphic* p = Picture();
    EXPECT_EQ(p->GetPictureWidth(), 0);
    EXPECT_EQ(p->GetPictureHeight(), 0);
    p->Blit(0, 0, 50, 50, 10, 10, false, false);
    p->BlitAlpha(0, 0, 50, 50, 10, 10, false, false);
    p->BlitAlphaRotoZoom(0, 0, 50, 50, 10, 10, 30, 2, 1, false, false);
    p->DrawTiled(0, 0, 100, 100, 1, 0);
    Read();
    EXPECT_EQ(reader->Count(0), kW * kH);
    p->FillRectangle(10, 10, 20, 20, 1, 1, 1, 1);
    Read();
    EXPECT_EQ(CountNear(10, 10, 20, 20, 255, 255, 255), 100);
    EXPECT_EQ(CountNear(0, 0, kW, kH, 255, 255, 255), 100);
}

TEST_P(Contract, PictureNameRules) {
    // PNG bytes under names that also hold ".tga".
    CxImage* png = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
    std::vector<uint8_t> bgra(3 * 2 * 4, 200);
    ImageFromPixels(png, bgra.data(), 3, 2, 32, 12, false);
    ASSERT_TRUE(SaveImage(png, dir.Path("title.png.tga").c_str(), CXIMAGE_FORMAT_PNG));
    delete png;
    qortest::WriteFile(dir.Path("X.TGA"), qortest::MakeTga(5, 4, 24, Coded));
    qortest::WriteFile(dir.Path("a.jpeg"), qortest::MakeTga(5, 4, 24, Coded));
    qortest::WriteFile(dir.Path("noextension"), qortest::MakeTga(5, 4, 24, Coded));
    qortest::WriteFile(dir.Path("empty.tga"), "");
    qortest::WriteFile(dir.Path("bad.png"), "text");
    // Only the last component decides: a folder named like a PNG file.
    mkdir(dir.Path("shots.png").c_str(), 0700);
    qortest::WriteFile(dir.Path("shots.png/pic.tga"), qortest::MakeTga(6, 3, 24, Coded));
    struct Case {
        const char* name;
        bool loads;
        int w, h;
    };
    const Case cases[] = {
        {"title.png.tga", true, 3, 2},
        {"X.TGA", E().lowerCasesExtensions, E().lowerCasesExtensions ? 5 : 0, E().lowerCasesExtensions ? 4 : 0},
        {"a.jpeg", false, 0, 0},
        {"noextension", false, 0, 0},
        {"missing.tga", false, 0, 0},
        {"empty.tga", false, 0, 0},
        {"bad.png", true, 0, 0},
        {"shots.png/pic.tga", true, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorGraphic* p = Picture();
        EXPECT_EQ(p->LoadPicture(dir.Path(c.name).c_str(), true, true), c.loads);
        if (c.loads) {
            EXPECT_EQ(p->GetPictureWidth(), c.w);
            EXPECT_EQ(p->GetPictureHeight(), c.h);
        }
    }
}

TEST_P(Contract, BlitPositionAndFlips) {
    QorGraphic* p = Picture();
    ASSERT_TRUE(p->LoadPicture(Tga("coded.tga", 100, 30, 24, Coded).c_str(), true, true));
    struct Case {
        bool flipX, flipY;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Clear(0, 0, 0);
        p->Blit(0, 0, 100, 30, 37, 45, c.flipX, c.flipY);
        Read();
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {99, 29}, {13, 7}, {58, 21}}) {
            int sx = c.flipX ? 99 - x : x, sy = c.flipY ? 29 - y : y;
            ExpectCoded(37 + x, 45 + y, Coded(sx, sy));
        }
        EXPECT_EQ(reader->At(36, 45), 0u);
        EXPECT_EQ(reader->At(137, 45), 0u);
        EXPECT_EQ(reader->At(37, 44), 0u);
        EXPECT_EQ(reader->At(37, 75), 0u);
    }
    // A source rectangle of 10.7 pixels draws 10, its texture coordinates
    // still running to 18.7.
    Clear(0, 0, 0);
    p->Blit(8, 8, 18.7f, 18.7f, 200, 200, false, false);
    Read();
    ExpectCoded(200, 200, Coded(8, 8));
    ExpectCoded(209, 209, Coded(E().shortBlitLastTexel, E().shortBlitLastTexel));
    EXPECT_EQ(reader->At(210, 205), 0u);
    EXPECT_EQ(reader->At(205, 210), 0u);
}

TEST_P(Contract, OpaqueBlitIgnoresAlpha) {
    QorGraphic* p = Solid(4, 4, Rgba{0, 255, 0, 0});
    p->Blit(0, 0, 4, 4, 10, 10, false, false);
    p->BlitAlpha(0, 0, 4, 4, 20, 10, false, false);
    Read();
    ExpectNear(11, 11, 0, 255, 0);
    EXPECT_EQ(reader->At(21, 11), 0u);
}

TEST_P(Contract, BlendModes) {
    struct Case {
        int mode;
        int r, g, b;
    };
    // Red at alpha 0.5 over grey 0.5.
    const Case cases[] = {{0, 255, 128, 128}, {1, 191, 64, 64}, {2, 255, 64, 64}, {3, 64, 64, 64}, {7, 64, 64, 64}};
    QorGraphic* p = Solid(8, 8, Rgba{255, 0, 0, 128});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Clear(0.5f, 0.5f, 0.5f);
        p->SetBlendMode(c.mode);  // 7 leaves mode 3
        p->BlitAlpha(0, 0, 8, 8, 100, 100, false, false);
        Read();
        ExpectNear(104, 104, c.r, c.g, c.b);
    }
    // The shapes blend with mode 1 whatever the picture's mode.
    p->SetBlendMode(BlendAdditive);
    Clear(0.5f, 0.5f, 0.5f);
    p->FillRectangle(10, 10, 20, 20, 1, 0, 0, 0.5f);
    Read();
    ExpectNear(15, 15, 191, 64, 64);
}

TEST_P(Contract, Tint) {
    QorGraphic* p = Solid(8, 8, Rgba{255, 255, 255, 255});
    p->SetTint(1, 0, 0, 1);
    p->Blit(0, 0, 8, 8, 10, 10, false, false);
    p->SetTint(2, 0.5f, -1, 1);  // clamped to (1, 0.5, 0, 1)
    p->Blit(0, 0, 8, 8, 30, 10, false, false);
    p->SetTint(1, 1, 1, 0.5f);  // the tint's alpha halves a blended draw
    p->BlitAlpha(0, 0, 8, 8, 50, 10, false, false);
    p->SetTint(1, 1, 1, 1);  // off
    p->Blit(0, 0, 8, 8, 70, 10, false, false);
    Read();
    ExpectNear(12, 12, 255, 0, 0);
    ExpectNear(32, 12, 255, 128, 0);
    ExpectNear(52, 12, 128, 128, 128);
    ExpectNear(72, 12, 255, 255, 255);
}

TEST_P(Contract, BlitAlphaRotoZoom) {
    QorGraphic* p = Halves();
    ASSERT_TRUE(p);
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 0, 1, 0, false, false);
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 0, 1, -0.5f, false, false);
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 30, 0, 1, false, false);
    p->BlitRotoZoom(0, 0, 20, 10, 100, 100, 30, 0, false, false);
    Read();
    EXPECT_EQ(reader->Count(0), kW * kH);

    // Angle 0, zoom 1: where BlitAlpha draws.
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 0, 1, 1, false, false);
    Read();
    ExpectNear(100, 100, 255, 0, 0);
    ExpectNear(119, 109, 0, 0, 255);
    EXPECT_EQ(reader->At(120, 105), 0u);
    EXPECT_EQ(reader->At(99, 105), 0u);

    // 90 degrees counter-clockwise about (110, 105): the red left half goes
    // below the centre, the blue right half above it.
    Clear(0, 0, 0);
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 90, 1, 1, false, false);
    Read();
    ExpectNear(110, 112, 255, 0, 0);
    ExpectNear(110, 98, 0, 0, 255);
    EXPECT_EQ(reader->At(102, 105), 0u);

    // Zoom 2 about the same centre: 40 x 20 from (90, 95).
    Clear(0, 0, 0);
    p->BlitAlphaRotoZoom(0, 0, 20, 10, 100, 100, 0, 2, 1, false, false);
    Read();
    ExpectNear(92, 97, 255, 0, 0);
    ExpectNear(127, 112, 0, 0, 255);
    EXPECT_EQ(reader->At(110, 92), 0u);
    EXPECT_EQ(reader->At(110, 118), 0u);
}

TEST_P(Contract, BlitRotoZoomCentreAndTurn) {
    QorGraphic* p = Halves();
    ASSERT_TRUE(p);
    // Zoom 2: 40 x 20 about (110, 105), or about (120, 110) where the centre
    // moves with the zoom (the zoomed picture keeps its corner at (100, 100)).
    p->BlitRotoZoom(0, 0, 20, 10, 100, 100, 0, 2, false, false);
    Read();
    const int cx = E().rotoZoomCentreMoves ? 120 : 110, cy = E().rotoZoomCentreMoves ? 110 : 105;
    ExpectNear(cx - 18, cy - 8, 255, 0, 0);
    ExpectNear(cx + 17, cy + 7, 0, 0, 255);
    EXPECT_EQ(reader->At(cx, cy - 12), 0u);
    EXPECT_EQ(reader->At(cx, cy + 12), 0u);
    EXPECT_EQ(reader->At(cx - 22, cy), 0u);
    EXPECT_EQ(reader->At(cx + 22, cy), 0u);

    // 90 degrees counter-clockwise about (110, 105), opaque.
    Clear(0, 0, 0);
    p->BlitRotoZoom(0, 0, 20, 10, 100, 100, 90, 1, false, false);
    Read();
    ExpectNear(110, 112, 255, 0, 0);
    ExpectNear(110, 98, 0, 0, 255);
    EXPECT_EQ(reader->At(102, 105), 0u);
}

TEST_P(Contract, BlitQuadMapsPointOnPoint) {
    QorGraphic* p = Halves();
    ASSERT_TRUE(p);
    // The source corners onto a rectangle twice as high, mirrored left to right.
    p->BlitQuad(0, 0, 20, 0, 20, 10, 0, 10, 140, 100, 100, 100, 100, 120, 140, 120);
    Read();
    ExpectNear(105, 110, 0, 0, 255);
    ExpectNear(135, 110, 255, 0, 0);
    ExpectNear(105, 118, 0, 0, 255);
    EXPECT_EQ(reader->At(98, 110), 0u);
    EXPECT_EQ(reader->At(142, 110), 0u);
    EXPECT_EQ(reader->At(120, 98), 0u);
    EXPECT_EQ(reader->At(120, 122), 0u);
}

TEST_P(Contract, TiledRepeatsUprightWithWrap) {
    // Quadrants of a 32 x 32 picture (a texture of its own size in low colour
    // on both back ends): top yellow and cyan, bottom red and blue.
    QorGraphic* p = Picture();
    ASSERT_TRUE(p->LoadPicture(Tga("quarters.tga", 32, 32, 32, [](int x, int y) {
                                   const uint8_t g = y < 16 ? 255 : 0;
                                   return x < 16 ? Rgba{255, g, 0, 255} : Rgba{0, g, 255, 255};
                               }).c_str(),
                               false, true));
    p->SetTextureWrap(true);
    p->DrawTiled(100, 100, 64, 64, 2, 0);
    Read();
    for (int ty : {0, 32}) {
        for (int tx : {0, 32}) {
            SCOPED_TRACE(testing::Message() << "tile " << tx << "," << ty);
            ExpectNear(108 + tx, 108 + ty, 255, 255, 0);
            ExpectNear(124 + tx, 108 + ty, 0, 255, 255);
            ExpectNear(108 + tx, 124 + ty, 255, 0, 0);
            ExpectNear(124 + tx, 124 + ty, 0, 0, 255);
        }
    }
    EXPECT_EQ(reader->At(166, 130), 0u);
    EXPECT_EQ(reader->At(130, 166), 0u);
}

TEST_P(Contract, ShapesCoverage) {
    QorGraphic* p = Picture();
    p->FillRectangle(10, 10, 20, 20, 0, 1, 0, 1);
    p->PlotPixel(300, 50, 1, 1, 1, 1);
    p->DrawLine(400, 60, 420, 60, 1, 0, 0, 1);
    Read();
    EXPECT_TRUE(Lit(10, 10));
    EXPECT_TRUE(Lit(19, 19));
    EXPECT_FALSE(Lit(20, 15));
    EXPECT_FALSE(Lit(15, 20));
    EXPECT_FALSE(Lit(9, 9));
    EXPECT_TRUE(Lit(300, 50 + E().plotRowShift));
    EXPECT_EQ(CountNear(0, 0, kW, kH, 255, 255, 255), 1);
    EXPECT_TRUE(Lit(410, 59) || Lit(410, 60) || Lit(410, 61));
}

TEST_P(Contract, StretchedNegativeAlpha) {
    QorGraphic* p = Solid(8, 8, Rgba{255, 255, 255, 255});
    p->BlitAlphaStretched(0, 0, 8, 8, 100, 100, 132, 132, 0.5f, 0);
    p->BlitAlphaStretched(0, 0, 8, 8, 200, 100, 232, 132, -1, 0);
    Read();
    ExpectNear(116, 116, 128, 128, 128);
    if (E().negativeStretchIsOpaque) ExpectNear(216, 116, 255, 255, 255);
}

TEST_P(Contract, StretchedMirrorsAndTurnsAboutItsCentre) {
    QorGraphic* p = Halves();
    ASSERT_TRUE(p);
    // A destination given right to left mirrors the picture.
    p->BlitAlphaStretched(0, 0, 20, 10, 140, 100, 100, 120, 1, 0);
    Read();
    ExpectNear(105, 110, 0, 0, 255);
    ExpectNear(135, 110, 255, 0, 0);
    // 90 degrees counter-clockwise about (120, 110): 20 x 40, red below.
    Clear(0, 0, 0);
    p->BlitAlphaStretched(0, 0, 20, 10, 100, 100, 140, 120, 1, 90);
    Read();
    ExpectNear(120, 125, 255, 0, 0);
    ExpectNear(120, 95, 0, 0, 255);
    EXPECT_EQ(reader->At(105, 110), 0u);
    EXPECT_EQ(reader->At(120, 133), 0u);
}

TEST_P(Contract, TiledOddWidth) {
    std::vector<uint32_t> white(64 * 64, 0xFFFFFFFFu);
    QorGraphic* p = Picture();
    ASSERT_TRUE(p->MakeFromPixels(white.data(), 64, 64, true));
    p->DrawTiled(100, 100, 65, 64, 1, 0);
    Read();
    EXPECT_TRUE(Lit(100, 100));
    EXPECT_TRUE(Lit(163, 163));
    EXPECT_EQ(Lit(164, 120), !E().tiledLosesOddPixel);
}

TEST_P(Contract, GrabSizesCallbackAndRestoringBlit) {
    QorGraphic* p = Picture();
    p->FillRectangle(0, kH - 2, 2, kH, 1, 0, 0, 1);  // bottom-left corner red
    p->FillRectangle(0, 0, 2, 2, 0, 0, 1, 1);        // top-left corner blue
    Read();
    EXPECT_EQ(grabber->GetPictureWidth(), kW);
    EXPECT_EQ(grabber->GetPictureHeight(), kH);
    EXPECT_EQ(reader->calls(), static_cast<long>(kW) * kH);
    EXPECT_EQ(reader->first(), (std::pair<unsigned, unsigned>{0, 0}));
    // The first call's pixel: the bottom-left one on OpenGL, the top-left on Direct3D.
    if (E().grabRowsFromBottom) ExpectNear(0, kH - 1, 255, 0, 0);
    else ExpectNear(0, 0, 0, 0, 255);

    // The callback's changes are what the grab holds; a Blit of it restores the screen.
    QorGraphic* copy = Picture();
    reader->change = [](unsigned, unsigned, int* r, int*, int*) { *r = 0; };
    ASSERT_TRUE(reader->Read(copy));
    reader->change = nullptr;
    window->ResetView();
    Clear(0, 1, 0);
    copy->Blit(0, 0, kW, kH, 0, 0, false, false);
    Read();
    EXPECT_EQ(reader->At(0, kH - 1), 0u);  // red taken out by the callback
    ExpectNear(0, 0, 0, 0, 255);
    EXPECT_EQ(reader->At(400, 300), 0u);
}

TEST_P(Contract, FreeAndReload) {
    QorGraphic* p = Picture();
    const std::string file = Tga("f.tga", 6, 5, 24, Coded);
    ASSERT_TRUE(p->LoadPicture(file.c_str(), true, true));
    p->SetBlendMode(BlendErase);
    p->FreePicture();
    p->FreePicture();
    EXPECT_EQ(p->GetPictureWidth(), E().freeKeepsSize ? 6 : 0);
    p->Blit(0, 0, 6, 5, 10, 10, false, false);
    Read();
    EXPECT_EQ(reader->Count(0), kW * kH);
    ASSERT_TRUE(p->LoadPicture(file.c_str(), true, true));
    Clear(0.5f, 0.5f, 0.5f);
    p->BlitAlpha(0, 0, 6, 5, 10, 10, false, false);  // mode 3 survived: opaque pixels darken to black
    Read();
    ExpectNear(12, 12, 0, 0, 0);
}

TEST_P(Contract, ScreenshotRoundTrips) {
    QorGraphic* p = Picture();
    ASSERT_TRUE(p->LoadPicture(Tga("shot.tga", 64, 64, 24, Coded).c_str(), true, true));
    p->Blit(0, 0, 64, 64, 0, 0, false, false);
    p->FillRectangle(700, 500, 800, 600, 1, 1, 0, 1);
    Read();
    const std::vector<uint32_t> before = [&] {
        std::vector<uint32_t> v;
        for (int y = 0; y < kH; y += 7)
            for (int x = 0; x < kW; x += 7) v.push_back(reader->At(x, y));
        return v;
    }();
    struct Case {
        int format;
        const char* name;
        uint32_t code;
        int tolerance;
    };
    const Case cases[] = {{0, "s.bmp", CXIMAGE_FORMAT_BMP, 0},
                          {1, "s.jpg", CXIMAGE_FORMAT_JPG, 40},
                          {2, "s.tga", CXIMAGE_FORMAT_TGA, 0},
                          {3, "s.png", CXIMAGE_FORMAT_PNG, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Path(c.name);
        EXPECT_TRUE(p->SaveScreenshot(file.c_str(), c.format, 0, 0));
        window->ResetView();
        std::vector<uint8_t> bytes = qortest::ReadBytes(file);
        ASSERT_FALSE(bytes.empty());
        std::unique_ptr<CxImage> image(DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), c.code));
        ASSERT_EQ(image->GetWidth(), static_cast<uint32_t>(kW));
        ASSERT_EQ(image->GetHeight(), static_cast<uint32_t>(kH));
        for (auto [x, y] : {std::pair{3, 3}, {40, 17}, {750, 550}, {400, 300}}) {
            RGBQUAD q = ImagePixel(image.get(), x, kH - 1 - y, false);
            EXPECT_NEAR(q.rgbRed, reader->R(x, y), c.tolerance) << x << "," << y;
            EXPECT_NEAR(q.rgbGreen, reader->G(x, y), c.tolerance) << x << "," << y;
            EXPECT_NEAR(q.rgbBlue, reader->B(x, y), c.tolerance) << x << "," << y;
        }
    }
    // Scaled: the whole screen at 200 x 150.
    const std::string small = dir.Path("small.png");
    EXPECT_TRUE(p->SaveScreenshot(small.c_str(), 3, 200, 150));
    window->ResetView();
    std::vector<uint8_t> bytes = qortest::ReadBytes(small);
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<CxImage> image(DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(image->GetWidth(), 200u);
    EXPECT_EQ(image->GetHeight(), 150u);
    RGBQUAD yellow = ImagePixel(image.get(), 190, 5, false);  // bottom-right corner of the screen
    EXPECT_NEAR(yellow.rgbRed, 255, 8);
    EXPECT_NEAR(yellow.rgbGreen, 255, 8);
    EXPECT_NEAR(yellow.rgbBlue, 0, 8);
    if (E().screenshotRestores) {
        Read();
        std::vector<uint32_t> after;
        for (int y = 0; y < kH; y += 7)
            for (int x = 0; x < kW; x += 7) after.push_back(reader->At(x, y));
        EXPECT_EQ(after, before);
    }
    // Wider than the screen: the whole screen, never more.
    const std::string wide = dir.Path("wide.bmp");
    if (E().screenshotCapped) {
        EXPECT_TRUE(p->SaveScreenshot(wide.c_str(), 0, 5000, 4000));
        bytes = qortest::ReadBytes(wide);
        image.reset(DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), CXIMAGE_FORMAT_BMP));
        EXPECT_EQ(image->GetWidth(), static_cast<uint32_t>(kW));
        EXPECT_EQ(image->GetHeight(), static_cast<uint32_t>(kH));
    }
    // Format 5 writes nothing; an unwritable file is not reported.
    EXPECT_TRUE(p->SaveScreenshot(dir.Path("none.bmp").c_str(), 5, 0, 0));
    EXPECT_FALSE(qortest::FileExists(dir.Path("none.bmp")));
    EXPECT_TRUE(p->SaveScreenshot("/nonexistent-folder/x.bmp", 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::ValuesIn(kBackends),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
