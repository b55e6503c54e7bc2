// What only the OpenGL picture shows: its texture objects (sides, the zero
// texels around a picture, formats, filtering and wrap, the colour key), the
// kept pixel array and the guards around empty pictures and huge headers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/picture_files.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"
#include "engine/picture/gl/QorGraphicGL.h"
#include "engine/window/gl/QorWindowGL.h"
#include "platform/host/virtual/gl_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

using qortest::MakeTga;
using qortest::Pattern;
using qortest::Rgba;

class GLPicture : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        if (!virt::GLAvailable()) GTEST_SKIP() << "no OpenGL context can be made on this machine";
        window = std::make_unique<QorWindowGL>(false);
        ASSERT_TRUE(window->OpenWindow(800, 600, 16, true, "Tarvok"));
    }
    void TearDown() override { window.reset(); }

    std::string Tga(const std::string& name, int w, int h, int bits, const qortest::PixelFn& fn) {
        std::string path = dir.Path(name);
        EXPECT_TRUE(qortest::WriteFile(path, MakeTga(w, h, bits, fn)));
        return path;
    }
    // The texels of the picture's texture, RGBA, row 0 first.
    static std::vector<uint8_t> Texels(const QorGraphicGL& p) {
        std::vector<uint8_t> out(static_cast<size_t>(p.TextureWidth() * p.TextureHeight() * 4));
        glBindTexture(GL_TEXTURE_2D, p.TextureName());
        BoundTexture = -1;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    static GLint InternalFormat(const QorGraphicGL& p) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, p.TextureName());
        BoundTexture = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
        return v;
    }
    static GLint Parameter(const QorGraphicGL& p, GLenum name) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, p.TextureName());
        BoundTexture = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
        return v;
    }

    qortest::TempFolder dir;
    std::unique_ptr<QorWindowGL> window;
};

TEST_F(GLPicture, TextureSidesArePowersOfTwoOfAtLeastFour) {
    struct Case {
        int w, h, side;
    };
    const Case cases[] = {{1, 1, 4}, {4, 4, 4}, {30, 30, 32}, {100, 30, 128}, {255, 3, 256},
                          {256, 256, 256}, {257, 1, 512}, {800, 600, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QorGraphicGL p;
        ASSERT_TRUE(p.LoadPicture(Tga("s.tga", c.w, c.h, 24, Pattern).c_str(), true, true));
        EXPECT_EQ(p.GetPictureWidth(), c.w);
        EXPECT_EQ(p.GetPictureHeight(), c.h);
        EXPECT_EQ(p.TextureWidth(), c.side);
        EXPECT_EQ(p.TextureHeight(), c.side);
    }
}

TEST_F(GLPicture, PictureSitsTopLeftWithZeroTexelsAround) {
    QorGraphicGL p;
    ASSERT_TRUE(p.LoadPicture(Tga("p.tga", 100, 30, 32, Pattern).c_str(), true, true));
    std::vector<uint8_t> t = Texels(p);
    auto texel = [&](int x, int y) { return &t[(static_cast<size_t>(y) * 128 + x) * 4]; };
    EXPECT_EQ(texel(5, 2)[0], 5);    // red = x
    EXPECT_EQ(texel(5, 2)[1], 2);    // green = y: row 0 is the top row
    EXPECT_EQ(texel(99, 29)[2], 255 - 99);
    EXPECT_EQ(texel(5, 2)[3], 255);
    for (auto [x, y] : {std::pair{100, 0}, {0, 30}, {127, 127}})
        for (int c = 0; c < 4; ++c) EXPECT_EQ(texel(x, y)[c], 0) << x << "," << y;
}

TEST_F(GLPicture, UndecodableBytesGiveAFourByFourTextureOfZeros) {
    std::string bad = dir.Path("bad.png");
    ASSERT_TRUE(qortest::WriteFile(bad, "not png"));
    QorGraphicGL p;
    EXPECT_TRUE(p.LoadPicture(bad.c_str(), true, true));
    EXPECT_EQ(p.GetPictureWidth(), 0);
    EXPECT_EQ(p.TextureWidth(), 4);
    for (uint8_t v : Texels(p)) EXPECT_EQ(v, 0);
}

TEST_F(GLPicture, ColourKeyAppliesToLoadsWithAlphaOnly) {
    const std::string file = Tga("key.tga", 2, 1, 24, [](int x, int) {
        return x == 0 ? Rgba{255, 0, 255, 255} : Rgba{255, 0, 254, 255};
    });
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "alpha" : "opaque");
        QorGraphicGL p;
        p.SetTransparentColor(true, 255, 0, 255);
        ASSERT_TRUE(p.LoadPicture(file.c_str(), true, alpha));
        std::vector<uint8_t> t = Texels(p);
        EXPECT_EQ(t[3], alpha ? 0 : 255);
        EXPECT_EQ(t[7], 255);
        EXPECT_EQ(InternalFormat(p), alpha ? GL_RGBA8 : GL_RGB8);
    }
}

TEST_F(GLPicture, MakeFromPixelsKeepsTheArrayAndZeroesKeyedElements) {
    std::vector<uint32_t> pixels(3 * 5, 0xFF112233u);
    pixels[4] = 0xFFFF00FFu;  // (255, 0, 255) with alpha
    QorGraphicGL p;
    EXPECT_FALSE(p.MakeFromPixels(nullptr, 3, 5, true));
    EXPECT_FALSE(p.MakeFromPixels(pixels.data(), 0, 5, true));
    EXPECT_FALSE(p.MakeFromPixels(pixels.data(), 3, -1, true));
    EXPECT_FALSE(p.HoldsTexture());
    p.SetTransparentColor(true, 255, 0, 255);
    ASSERT_TRUE(p.MakeFromPixels(pixels.data(), 3, 5, false));
    EXPECT_EQ(pixels[4], 0u);
    EXPECT_EQ(p.TextureWidth(), 3);
    EXPECT_EQ(p.TextureHeight(), 5);
    EXPECT_EQ(p.KeptPixels(), pixels.data());
    EXPECT_EQ(Parameter(p, GL_TEXTURE_WRAP_S), GL_CLAMP);
    // UploadPixels shows what the caller changed.
    pixels[0] = 0xFF0000FFu;
    p.UploadPixels();
    std::vector<uint8_t> t = Texels(p);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[1], 0);
}

TEST_F(GLPicture, LoadStartsNearestAndTakesTheWrapSetBefore) {
    const std::string file = Tga("w.tga", 8, 8, 24, Pattern);
    QorGraphicGL p;
    p.SetTextureWrap(true);  // before any texture
    ASSERT_TRUE(p.LoadPicture(file.c_str(), true, true));
    EXPECT_EQ(Parameter(p, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Parameter(p, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    p.SetLinearFiltering(true);
    EXPECT_EQ(Parameter(p, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    ASSERT_TRUE(p.LoadPicture(file.c_str(), true, true));
    EXPECT_EQ(Parameter(p, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(Parameter(p, GL_TEXTURE_WRAP_T), GL_REPEAT);
    p.SetTextureWrap(false);
    EXPECT_EQ(Parameter(p, GL_TEXTURE_WRAP_T), GL_CLAMP);
}

TEST_F(GLPicture, AnEmptyPictureNeverTouchesAnotherPicturesTexture) {
    const std::string file = Tga("a.tga", 8, 8, 24, Pattern);
    QorGraphicGL freed, other, empty;
    ASSERT_TRUE(freed.LoadPicture(file.c_str(), true, true));
    const GLuint name = freed.TextureName();
    freed.FreePicture();
    freed.FreePicture();  // twice: deletes once
    EXPECT_FALSE(freed.HoldsTexture());
    ASSERT_TRUE(other.LoadPicture(file.c_str(), true, true));
    for (QorGraphicGL* p : {&freed, &empty}) {
        other.SelectTexture();  // another picture's texture is the bound one
        p->SetTextureWrap(true);
        p->SetLinearFiltering(true);
        p->SelectTexture();
        p->Blit(0, 0, 8, 8, 0, 0, false, false);
        p->UploadPixels();
    }
    EXPECT_EQ(Parameter(other, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(Parameter(other, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_FALSE(glIsTexture(name));  // no stray texture made by binding a stale name
    // The wrap asked of the empty picture is kept for its next load.
    ASSERT_TRUE(empty.LoadPicture(file.c_str(), true, true));
    EXPECT_EQ(Parameter(empty, GL_TEXTURE_WRAP_S), GL_REPEAT);
}

TEST_F(GLPicture, TheKeptArrayIsDroppedWhenTheTextureIsReplaced) {
    std::vector<uint32_t> small(16 * 16, 0xFFFFFFFFu);
    const std::string file = Tga("k.tga", 8, 8, 24, Pattern);
    struct Step {
        const char* name;
        std::function<void(QorGraphicGL&)> replace;
    };
    const Step steps[] = {
        {"load", [&](QorGraphicGL& p) { p.LoadPicture(file.c_str(), true, true); }},
        {"grab", [](QorGraphicGL& p) { p.GrabScreen(nullptr); }},
        {"front grab", [](QorGraphicGL& p) { p.GrabFrontBuffer(); }},
        {"free", [](QorGraphicGL& p) { p.FreePicture(); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        QorGraphicGL p;
        ASSERT_TRUE(p.MakeFromPixels(small.data(), 16, 16, true));
        s.replace(p);
        EXPECT_EQ(p.KeptPixels(), nullptr);
        p.UploadPixels();  // would read 800 x 600 elements from a 16 x 16 array
    }
}

TEST_F(GLPicture, HugeSidesDoNotLoad) {
    // A header claiming 65535 x 65535 with no pixels behind it.
    std::vector<uint8_t> header(18, 0);
    header[2] = 2;
    header[12] = header[13] = header[14] = header[15] = 0xFF;
    header[16] = 32;
    const std::string claimed = dir.Path("huge.tga");
    ASSERT_TRUE(qortest::WriteFile(claimed, header));
    QorGraphicGL p;
    p.LoadPicture(claimed.c_str(), true, true);
    EXPECT_EQ(p.GetPictureWidth(), 0);
    EXPECT_LE(p.TextureWidth(), kMaxTextureSide);
    // A real picture wider than the largest texture side: false, no texture.
    QorGraphicGL wide;
    EXPECT_FALSE(wide.LoadPicture(Tga("wide.tga", kMaxTextureSide + 1, 1, 24, Pattern).c_str(), true, true));
    EXPECT_FALSE(wide.HoldsTexture());
    EXPECT_EQ(wide.GetPictureWidth(), 0);
}

TEST_F(GLPicture, GrabsGoIntoAPowerOfTwoTextureAndTheKeyApplies) {
    window->SetClearColor(1, 0, 1, 1);
    window->SetView(0, 0, 0, 1, true);
    QorGraphicGL keyed, front;
    keyed.SetTransparentColor(true, 255, 0, 255);
    ASSERT_TRUE(keyed.GrabScreen(nullptr));
    EXPECT_EQ(keyed.TextureWidth(), 1024);
    EXPECT_EQ(keyed.GetPictureWidth(), 800);
    EXPECT_EQ(keyed.GetPictureHeight(), 600);
    std::vector<uint8_t> t = Texels(keyed);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[3], 0);  // the colour key gives alpha 0
    EXPECT_EQ(Parameter(keyed, GL_TEXTURE_WRAP_S), GL_CLAMP);
    ASSERT_TRUE(front.GrabFrontBuffer());
    EXPECT_EQ(front.GetPictureWidth(), 800);
    EXPECT_EQ(InternalFormat(front), GL_RGB);
}

TEST_F(GLPicture, PictureBeforeTheScreenSizeShowsTheBox) {
    window.reset();
    ScreenSize = {0, 0, 0};
    virt::Reset();
    QorGraphicGL p;
    ASSERT_EQ(virt::MessageBoxes().size(), 1u);
    EXPECT_EQ(virt::MessageBoxes()[0].caption, "Screen Dimensions not specified, you will not see anything");
    EXPECT_EQ(virt::MessageBoxes()[0].text, "QorGraphicGL::SetScreenSize Not Called!");
}

}  // namespace
