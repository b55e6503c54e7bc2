// The fixture of the Direct3D back-end tests: an 800 x 600 windowed game
// window on the virtual host (16-bit desktop, RGB 5-6-5 back buffer), the
// back buffer read through GrabScreen, and PNG copies of what was drawn for
// a person to look at (under the build folder, d3d_pixels/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/picture_files.h"
#include "tests/support/screen_reader.h"
#include "tests/support/temp_folder.h"
#include "engine/picture/d3d/QorGraphicD3D.h"
#include "engine/system/Factories.h"
#include "engine/window/d3d/QorWindowD3D.h"
#include "platform/ddraw/ddraw.h"
#include "platform/host/virtual/virtual.h"
#include "platform/imaging/imaging.h"

namespace d3dtest {

using qortest::Rgb;

// A picture made from an array: texel (x, y) = fn(x, y) as 0xAARRGGBB.
template <class Fn>
QorGraphicD3D* MakePicture(int w, int h, Fn fn) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = fn(x, y);
            // The array holds red in bits 0-7, blue in 16-23.
            pixels[static_cast<size_t>(y) * w + x] =
                (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
        }
    QorGraphicD3D* p = new QorGraphicD3D;
    EXPECT_TRUE(p->MakeFromPixels(pixels.data(), w, h, true));
    return p;
}

// Colour values that survive RGB 5-6-5 unchanged.
inline uint32_t Exact565(uint32_t rgb) { return rgb & 0xF8FCF8u; }

class D3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        ddraw_testing::Reset();
        RendererIsOpenGL = 0;
        QorWindowD3D::lastFlipEnd = 0;
    }
    void TearDown() override {
        delete window;
        window = nullptr;
        EXPECT_EQ(PictureDevice(), nullptr);
    }
    void Open(bool windowed = true, short depth = 16) {
        window = static_cast<QorWindowD3D*>(CreateGameWindow(false, false));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->OpenWindow(800, 600, depth, windowed, "Tarvok"));
    }
    // Fills the whole back buffer with a colour through the clear.
    void Clear(float r, float g, float b) {
        window->SetClearColor(r, g, b, 1);
        window->SetView(0, 0, 0, 1, true);
    }
    // The back buffer now, also written to d3d_pixels/<name>.png.
    qortest::ScreenReader Screen(const std::string& name) {
        qortest::ScreenReader reader(800, 600, false);
        QorGraphicD3D grab;
        EXPECT_TRUE(reader.Read(&grab));
        Dump(name, reader);
        return reader;
    }
    static void Dump(const std::string& name, const qortest::ScreenReader& reader) {
        std::filesystem::create_directories("d3d_pixels");
        std::vector<uint32_t> rows(800 * 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) rows[static_cast<size_t>(599 - y) * 800 + x] = 0xFF000000u | reader.At(x, y);
        CxImage image;
        if (ImageFromPixels(&image, reinterpret_cast<const uint8_t*>(rows.data()), 800, 600, 32, 800 * 4, false))
            SaveImage(&image, ("d3d_pixels/" + name + ".png").c_str(), CXIMAGE_FORMAT_PNG);
    }

    QorWindowD3D* window = nullptr;
};

}  // namespace d3dtest
