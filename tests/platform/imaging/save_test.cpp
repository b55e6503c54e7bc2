// Images built from pixel arrays, saved in each format and decoded again.

#include <filesystem>

#include "tests/support/picture_files.h"

namespace qortest {
namespace {

// A 32 x 16 BGRA array, bottom row first: two flat 16 x 16 blocks (so that
// JPEG keeps them closely) with alpha varying inside each block.
constexpr int kW = 32, kH = 16;
// Colour depends on the block alone, alpha on both coordinates. The sum can pass 255 and wraps in
// uint8_t: at (31, 15) it is (217 + 45) * 2 = 524, stored as 12. Up a column alpha grows by 6 a
// row, 90 in all, so no two rows of a column share a value and a misplaced row shows.
Rgba Expected(int x, int yFromBottom) {
    const uint8_t alpha = uint8_t((x * 7 + yFromBottom * 3) * 2);
    return x < 16 ? Rgba{200, 40, 30, alpha} : Rgba{20, 90, 170, alpha};
}
// The stride must be at least kW * 4 = 128 bytes. Bytes past the pixels keep 0xEE, so padding
// taken for pixels gives wrong values.
std::vector<uint8_t> Array(int stride) {
    std::vector<uint8_t> a(size_t(stride) * kH, 0xEE);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgba c = Expected(x, y);
            uint8_t* p = &a[size_t(y) * stride + x * 4];
            p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
        }
    return a;
}

std::unique_ptr<CxImage> FromArray(const std::vector<uint8_t>& array, int stride, bool flip) {
    std::unique_ptr<CxImage> image(new CxImage(CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_TRUE(ImageFromPixels(image.get(), array.data(), kW, kH, 32, uint32_t(stride), flip));
    return image;
}

TEST(Save, RoundTripThroughEachFormat) {
    struct Format {
        const char* name;
        uint32_t code;
        bool keepsAlpha;
        int tolerance;
    };
    const Format formats[] = {{"shot.bmp", CXIMAGE_FORMAT_BMP, false, 0},
                              {"shot.jpg", CXIMAGE_FORMAT_JPG, false, 6},
                              {"shot.png", CXIMAGE_FORMAT_PNG, true, 0},
                              {"shot.tga", CXIMAGE_FORMAT_TGA, true, 0}};
    TempFolder folder;
    const auto array = Array(kW * 4);
    // One image serves all four saves, so a save that altered its source would spoil the formats
    // after it.
    auto image = FromArray(array, kW * 4, false);
    // The source must carry alpha, or the colour type checks below would prove nothing about what
    // a format drops.
    EXPECT_EQ(ImageColorType(image.get()), COLORTYPE_ALPHA);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = folder.Path(f.name);
        ASSERT_TRUE(SaveImage(image.get(), path.c_str(), f.code));
        auto back = Decode(ReadBytes(path), f.code);
        EXPECT_EQ(ImageColorType(back.get()), f.keepsAlpha ? COLORTYPE_ALPHA : COLORTYPE_COLOR);
        // The first function packs the place, x from bit 16 up and the row in the low 16 bits,
        // turned over because Expected counts rows from the bottom. For (5, 2) it packs 5 and 13,
        // which the second function unpacks again.
        ExpectPixels(
            *back, kW, kH, [](int x, int y) { return uint64_t(x) << 16 | uint64_t(kH - 1 - y); },
            [&](uint64_t v) {
                Rgba c = Expected(int(v >> 16), int(v & 0xFFFF));
                if (!f.keepsAlpha) c.a = 255;
                return c;
            },
            f.tolerance);
    }
}

TEST(Save, RowOrderAndLinePadding) {
    // A padded line and flip: the first row of the array becomes the top.
    const int stride = kW * 4 + 12;
    const auto array = Array(stride);
    auto plain = FromArray(array, stride, false);
    auto flipped = FromArray(array, stride, true);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; x += 5) {
            const Rgba c = Expected(x, y);
            // Alpha tells the rows apart, since red is the same all the way up a column. Array row
            // 0 is looked for at y = 0 in the plain image and at y = 15 in the flipped one.
            RGBQUAD p = ImagePixel(plain.get(), x, y, true);
            EXPECT_EQ(p.rgbRed, c.r);
            EXPECT_EQ(p.rgbReserved, c.a) << x << "," << y;
            p = ImagePixel(flipped.get(), x, kH - 1 - y, true);
            EXPECT_EQ(p.rgbReserved, c.a) << x << "," << y;
        }
    std::unique_ptr<CxImage> image(new CxImage(CXIMAGE_FORMAT_UNKNOWN));
    EXPECT_FALSE(ImageFromPixels(image.get(), array.data(), kW, kH, 32, kW * 4 - 1, false)) << "line too short";
    EXPECT_FALSE(ImageFromPixels(image.get(), nullptr, kW, kH, 32, kW * 4, false));
    EXPECT_FALSE(ImageFromPixels(image.get(), array.data(), 0, kH, 32, kW * 4, false));
    EXPECT_FALSE(ImageFromPixels(image.get(), array.data(), kW, kH, 16, kW * 4, false));
}

TEST(Save, FailuresAreReported) {
    TempFolder folder;
    const auto array = Array(kW * 4);
    auto image = FromArray(array, kW * 4, false);
    const std::string missing = folder.Path("no such folder/shot.png");
    EXPECT_FALSE(SaveImage(image.get(), missing.c_str(), CXIMAGE_FORMAT_PNG));
    for (uint32_t code : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_TGA})
        EXPECT_FALSE(SaveImage(image.get(), missing.c_str(), code)) << code;

    const std::string unknown = folder.Path("shot.gif");
    EXPECT_FALSE(SaveImage(image.get(), unknown.c_str(), 2));
    EXPECT_TRUE(ReadBytes(unknown).empty()) << "an unknown format writes no file";
    // An image that was never given pixels has nothing to encode, and the refused save must not
    // leave a file behind.
    CxImage empty(CXIMAGE_FORMAT_UNKNOWN);
    const std::string none = folder.Path("empty.bmp");
    EXPECT_FALSE(SaveImage(&empty, none.c_str(), CXIMAGE_FORMAT_BMP));
    EXPECT_FALSE(std::filesystem::exists(none));

    // A file that cannot take the bytes: /dev/full fails every write.
    if (std::filesystem::exists("/dev/full")) {
        // The device opens normally and fails on writing. With buffered output that error may
        // appear only at flush or close, so those results count too.
        for (uint32_t code : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_TGA})
            EXPECT_FALSE(SaveImage(image.get(), "/dev/full", code)) << code;
    }
}

TEST(Save, WindowsFormPathsAreTranslated) {
    TempFolder folder;
    const auto array = Array(kW * 4);
    auto image = FromArray(array, kW * 4, false);
    // Saved under the Windows form and read back under the Linux one, so the test passes only if
    // both lead to the same file.
    ASSERT_TRUE(SaveImage(image.get(), WindowsForm(folder.Path("shot.tga")).c_str(), CXIMAGE_FORMAT_TGA));
    EXPECT_EQ(Decode(ReadBytes(folder.Path("shot.tga")), CXIMAGE_FORMAT_TGA)->GetWidth(), uint32_t(kW));
}

}  // namespace
}  // namespace qortest
