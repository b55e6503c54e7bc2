// Text drawn by the Direct3D back end on the virtual host, read back from
// the presented frame: a fixture font picture carries opaque white glyphs
// and a red sentinel in the rows and columns just outside each glyph box,
// so a source rectangle one pixel too large shows red and one too small
// loses white.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "platform/host/virtual/virtual.h"

namespace {

const QorGlyph kGlyphs[] = {
    {'A', 0, 4, 3, 9, 12, 8, 10},    // 6 x 10
    {'B', 0, 20, 3, 24, 10, 5, 8},   // 5 x 8
    {'.', 0, 40, 20, 40, 20, 2, 1},  // one pixel
    {0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;  // 0xAARRGGBB

// A 64 x 32 32-bit TGA (bottom-up rows, 8 alpha bits): the glyph boxes
// white, the ring around each box red, the rest transparent.
std::string WriteFontPicture() {
    const int w = 64, h = 32;
    std::vector<uint32_t> argb(w * h, 0);
    for (const QorGlyph* g = kGlyphs; g->character; ++g)
        for (int y = g->y1 - 1; y <= g->y2 + 1; ++y)
            for (int x = g->x1 - 1; x <= g->x2 + 1; ++x) {
                bool inside = x >= g->x1 && x <= g->x2 && y >= g->y1 && y <= g->y2;
                argb[y * w + x] = inside ? kWhite : kRed;
            }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qor_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "font.tga").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, w & 0xFF, w >> 8, h & 0xFF, h >> 8, 32, 8};
    std::fwrite(header, 1, sizeof header, f);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = argb[y * w + x];
            const uint8_t bgra[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
            std::fwrite(bgra, 1, 4, f);
        }
    std::fclose(f);
    return path;
}

class FontPixels : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        RendererIsOpenGL = 0;
        picturePath = WriteFontPicture();
        ASSERT_FALSE(picturePath.empty());
        window = CreateGameWindow(false, false);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->OpenWindow(800, 600, 16, true, "Text"));
    }
    void TearDown() override {
        delete window;
        if (!picturePath.empty()) std::filesystem::remove_all(std::filesystem::path(picturePath).parent_path());
    }
    void BeginFrame() {
        window->SetClearColor(0, 0, 0, 1);
        window->SetView(0, 0, 0, 1, true);
    }
    const virt::Frame& EndFrame() {
        window->Flip(false, true);
        return virt::LastFrame();
    }
    // Pixels of the frame inside [x1, x2] x [y1, y2] that differ from rgb.
    static int CountOther(const virt::Frame& f, int x1, int y1, int x2, int y2, uint32_t rgb) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += f.Rgb(x, y) != rgb;
        return n;
    }

    QorWindow* window = nullptr;
    std::string picturePath;
};

constexpr uint32_t kScreenWhite = 0xF8FCF8u;  // white through RGB 5-6-5

TEST_F(FontPixels, GlyphsAreCutExactlyFromTheirBoxes) {
    QorFont font(picturePath.c_str(), kGlyphs);
    ASSERT_NE(font.GetFontPicture(), nullptr);
    font.GetFontPicture()->SetLinearFiltering(false);
    BeginFrame();
    font.DrawString("A?B.", 100, 200, 3);
    const virt::Frame& f = EndFrame();
    ASSERT_EQ(f.width, 800);
    ASSERT_EQ(f.height, 600);
    // A at 100..105 x 200..209; '?' skipped; B at 100 + 8 + 3 = 111; '.' at
    // 111 + 5 + 3 = 119.
    EXPECT_EQ(CountOther(f, 100, 200, 105, 209, kScreenWhite), 0);
    EXPECT_EQ(CountOther(f, 111, 200, 115, 207, kScreenWhite), 0);
    EXPECT_EQ(f.Rgb(119, 200), kScreenWhite);
    // Everything else around them is the cleared black: no sentinel red.
    int white = 0, other = 0;
    for (int y = 190; y < 220; ++y)
        for (int x = 90; x < 140; ++x) {
            uint32_t p = f.Rgb(x, y);
            if (p == kScreenWhite) ++white;
            else if (p != 0) ++other;
        }
    EXPECT_EQ(white, 60 + 40 + 1);
    EXPECT_EQ(other, 0);
}

TEST_F(FontPixels, CentredTextAndAlpha) {
    QorFont font(picturePath.c_str(), kGlyphs);
    font.GetFontPicture()->SetLinearFiltering(false);
    BeginFrame();
    // "AB" measures 8 + 5 = 13: between 0 and 800 it starts at 393.
    font.DrawStringCentered("AB", 0, 800, 50, 0);
    font.SetFontAlpha(0.5f);
    font.DrawString("A", 300, 300, 0);
    const virt::Frame& f = EndFrame();
    EXPECT_EQ(CountOther(f, 393, 50, 398, 59, kScreenWhite), 0);
    EXPECT_EQ(f.Rgb(392, 55), 0u);
    EXPECT_EQ(CountOther(f, 401, 50, 405, 57, kScreenWhite), 0);
    uint32_t half = f.Rgb(302, 305);
    uint32_t red = half >> 16;
    EXPECT_GT(red, 0x60u) << std::hex << half;
    EXPECT_LT(red, 0x98u) << std::hex << half;
}

}  // namespace
