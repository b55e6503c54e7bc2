// Damaged, truncated and oversized files: an empty image, never a read
// outside the bytes (the sanitizer build checks that).

#include <zlib.h>

#include <random>

#include "tests/support/allocations.h"
#include "tests/support/picture_files.h"

namespace qortest {
namespace {

uint64_t Noise(int x, int y) { return uint64_t(x * 2654435761u ^ y * 40503u) * 2246822519u >> 8 & 0xFFFFFF; }

// One sound file per decoder path with a body worth cutting into.
struct Sample {
    const char* name;
    uint32_t format;
    Bytes file;
};
std::vector<Sample> Samples() {
    std::vector<Sample> out;
    Packing pack;
    pack.pad4 = false;
    BmpSpec bmp;
    bmp.width = 20;  // rows of 60 bytes: no padding, so every cut loses pixels
    bmp.height = 10;
    out.push_back({"bmp 24-bit", CXIMAGE_FORMAT_BMP, BmpFile(bmp, PackRows(20, 10, Packing{}, Noise))});
    BmpSpec rle;
    rle.width = 20, rle.height = 10, rle.bpp = 8, rle.compression = 1, rle.colorsUsed = 2;
    rle.palette = {0, 0xFFFFFF};
    Bytes stream;
    for (int y = 0; y < 10; ++y) stream.insert(stream.end(), {10, 0, 10, 1, 0, 0});
    stream.insert(stream.end(), {0, 1});
    out.push_back({"bmp RLE8", CXIMAGE_FORMAT_BMP, BmpFile(rle, stream)});

    TgaSpec tga;
    tga.width = 20, tga.height = 10;
    out.push_back({"tga 24-bit", CXIMAGE_FORMAT_TGA, TgaFile(tga, PackRows(20, 10, pack, Noise))});
    tga.type = 10;
    out.push_back({"tga RLE", CXIMAGE_FORMAT_TGA,
                   TgaFile(tga, TgaRle(PackRows(20, 10, pack, [](int x, int y) { return uint64_t(x / 3 + y); }), 3))});
    PngSpec png;
    png.width = 20, png.height = 10;
    pack.bigEndian = true;
    pack.bottomUp = false;
    out.push_back({"png", CXIMAGE_FORMAT_PNG, PngFile(png, PackRows(20, 10, pack, Noise))});
    out.push_back({"jpeg", CXIMAGE_FORMAT_JPG, JpegFile(32, 32, false, false, PackRows(32, 32, pack, Noise))});
    out.push_back(
        {"jpeg progressive", CXIMAGE_FORMAT_JPG, JpegFile(32, 32, false, true, PackRows(32, 32, pack, Noise))});
    return out;
}

TEST(Damage, TruncatedFilesGiveAnEmptyImage) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(Decode(s.file, s.format)->GetWidth(), 0u) << "the whole file decodes";
        const size_t n = s.file.size();
        // n - 17 still cuts into a PNG's last image chunk, ahead of its 12-byte end.
        for (size_t cut : {size_t(1), size_t(2), size_t(17), size_t(18), size_t(40), n / 2, n * 3 / 4, n - 17}) {
            // Each cut is a fresh allocation of exactly its size, so the
            // sanitizer sees any read past it.
            Bytes part(s.file.begin(), s.file.begin() + cut);
            auto image = Decode(part, s.format);
            EXPECT_EQ(image->GetWidth(), 0u) << "cut at " << cut << " of " << n;
            EXPECT_EQ(image->GetHeight(), 0u);
        }
    }
}

TEST(Damage, GarbageGivesAnEmptyImage) {
    std::mt19937 random(7);
    Bytes zeros(200, 0), text(200, 'x');
    for (uint32_t format : {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_PNG, CXIMAGE_FORMAT_TGA}) {
        EXPECT_EQ(Decode(zeros, format)->GetWidth(), 0u) << format;
        EXPECT_EQ(Decode(text, format)->GetWidth(), 0u) << format;
    }
    // The signature of each format followed by noise.
    for (Bytes head : {Bytes{'B', 'M'}, Bytes{0xFF, 0xD8, 0xFF, 0xE0}, Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}}) {
        const uint32_t format = head[0] == 'B'    ? CXIMAGE_FORMAT_BMP
                                : head[0] == 0xFF ? CXIMAGE_FORMAT_JPG
                                                  : CXIMAGE_FORMAT_PNG;
        for (int i = 0; i < 50; ++i) {
            Bytes file = head;
            for (int k = 0; k < 300; ++k) file.push_back(uint8_t(random()));
            EXPECT_EQ(Decode(file, format)->GetWidth(), 0u) << format;
        }
    }
}

// Flipped bytes and cuts anywhere: whatever comes out, the image is either
// empty or consistent, and nothing reads outside the bytes.
TEST(Damage, MutatedFilesNeverReadOutOfBounds) {
    std::mt19937 random(11);
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        for (int i = 0; i < 300; ++i) {
            Bytes file = s.file;
            for (int k = 1 + random() % 4; k > 0; --k) file[random() % file.size()] = uint8_t(random());
            if (i % 3 == 0) file.resize(1 + random() % file.size());
            auto image = Decode(file, s.format);
            ASSERT_EQ(image->pixels.size(), size_t(image->GetWidth()) * image->GetHeight());
            if (image->GetWidth() > 0) {
                RGBQUAD p = ImagePixel(image.get(), int(image->GetWidth()) - 1, int(image->GetHeight()) - 1, true);
                (void)p;
            }
        }
    }
}

TEST(Damage, RunsPastThePictureStopAtItsEnd) {
    // A TGA run of 128 pixels in a 2x2 picture, and a BMP run of 200 pixels
    // in a row of 3 followed by a delta far outside.
    TgaSpec tga;
    tga.type = 10, tga.width = 2, tga.height = 2;
    auto image = Decode(TgaFile(tga, {0xFF, 1, 2, 3}), CXIMAGE_FORMAT_TGA);
    ASSERT_EQ(image->GetWidth(), 2u);
    EXPECT_EQ(ImagePixel(image.get(), 1, 1, false).rgbRed, 3);

    BmpSpec bmp;
    bmp.width = 3, bmp.height = 2, bmp.bpp = 8, bmp.compression = 1, bmp.colorsUsed = 2;
    bmp.palette = {0x000000, 0x0000FF};
    image = Decode(BmpFile(bmp, {200, 1, 0, 2, 250, 250, 5, 1, 0, 1}), CXIMAGE_FORMAT_BMP);
    ASSERT_EQ(image->GetWidth(), 3u);
    EXPECT_EQ(ImagePixel(image.get(), 2, 0, false).rgbBlue, 255);
    EXPECT_EQ(ImagePixel(image.get(), 0, 1, false).rgbBlue, 0);
}

// The IHDR of a PNG with new sides and its checksum mended.
Bytes WithPngSides(Bytes file, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = uint8_t(w >> (24 - 8 * i));
        file[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    const uint32_t crc = uint32_t(crc32(0, &file[12], 17));
    for (int i = 0; i < 4; ++i) file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

// A JPEG with the sides of its frame header replaced.
Bytes WithJpegSides(Bytes file, uint16_t w, uint16_t h) {
    for (size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2 || file[i + 1] == 0xC9)) {
            file[i + 5] = uint8_t(h >> 8), file[i + 6] = uint8_t(h);
            file[i + 7] = uint8_t(w >> 8), file[i + 8] = uint8_t(w);
            return file;
        }
    ADD_FAILURE() << "no frame header";
    return file;
}

TEST(Damage, SidesFromHeadersAreBounded) {
    struct Bound {
        const char* name;
        uint32_t format;
        Bytes file;
        uint32_t width;  // 0: refused
    };
    std::vector<Bound> cases;
    TgaSpec tga;
    tga.width = 65535, tga.height = 65535;
    cases.push_back({"tga 65535 x 65535 in a few bytes", CXIMAGE_FORMAT_TGA, TgaFile(tga, Bytes(100, 0)), 0});
    tga.type = 10;
    cases.push_back({"tga RLE 16384 x 16384 in a few runs", CXIMAGE_FORMAT_TGA,
                     TgaFile(TgaSpec{10, 16384, 16384, 24, 0, {}, 0, 24, {}}, Bytes(400, 0xFF)), 0});
    cases.push_back({"tga 16385 wide, all its bytes", CXIMAGE_FORMAT_TGA,
                     TgaFile(TgaSpec{2, 16385, 1, 24, 0, {}, 0, 24, {}}, Bytes(16385 * 3, 9)), 0});
    cases.push_back({"tga 16384 wide, all its bytes", CXIMAGE_FORMAT_TGA,
                     TgaFile(TgaSpec{2, 16384, 1, 24, 0, {}, 0, 24, {}}, Bytes(16384 * 3, 9)), 16384});
    BmpSpec bmp;
    bmp.width = 16384, bmp.height = 1;
    cases.push_back({"bmp 16384 wide", CXIMAGE_FORMAT_BMP, BmpFile(bmp, Bytes(16384 * 3, 9)), 16384});
    bmp.width = 16385;
    cases.push_back({"bmp 16385 wide", CXIMAGE_FORMAT_BMP, BmpFile(bmp, Bytes(16388 * 3, 9)), 0});
    bmp.width = 1, bmp.height = int32_t(0x80000000);
    cases.push_back({"bmp height -2^31", CXIMAGE_FORMAT_BMP, BmpFile(bmp, Bytes(64, 9)), 0});
    bmp.width = 16000, bmp.height = 16000;
    cases.push_back({"bmp 16000 x 16000 without its pixels", CXIMAGE_FORMAT_BMP, BmpFile(bmp, Bytes(5000, 9)), 0});
    bmp.bpp = 8, bmp.compression = 1, bmp.palette = {0, 0xFFFFFF}, bmp.colorsUsed = 2;
    cases.push_back(
        {"bmp RLE8 16000 x 16000 in a few runs", CXIMAGE_FORMAT_BMP, BmpFile(bmp, {255, 1, 255, 1, 0, 1}), 0});
    PngSpec png;
    png.width = 8, png.height = 8;
    const Bytes smallPng = PngFile(png, Bytes(8 * 8 * 3, 50));
    cases.push_back({"png 16385 wide", CXIMAGE_FORMAT_PNG, WithPngSides(smallPng, 16385, 1), 0});
    cases.push_back({"png 16384 x 16384 in a few bytes", CXIMAGE_FORMAT_PNG, WithPngSides(smallPng, 16384, 16384), 0});
    Packing pack;
    pack.pad4 = false;
    const Bytes smallJpeg = JpegFile(16, 16, false, false, PackRows(16, 16, pack, Noise));
    cases.push_back({"jpeg 16385 wide", CXIMAGE_FORMAT_JPG, WithJpegSides(smallJpeg, 16385, 16), 0});
    cases.push_back(
        {"jpeg 16384 x 16384 in a few bytes", CXIMAGE_FORMAT_JPG, WithJpegSides(smallJpeg, 16384, 16384), 0});
    const Bytes arithmetic = JpegFile(16, 16, false, false, PackRows(16, 16, pack, Noise), 95, true);
    cases.push_back({"jpeg arithmetic-coded, 16 x 16", CXIMAGE_FORMAT_JPG, arithmetic, 16});
    cases.push_back({"jpeg arithmetic-coded, 16384 x 16384 in a few bytes", CXIMAGE_FORMAT_JPG,
                     WithJpegSides(arithmetic, 16384, 16384), 0});
    // A chunk claiming more bytes than the file holds, ahead of the image data.
    for (const char* type : {"sPLT", "tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "eXIf"}) {
        Bytes file = smallPng;
        const Bytes chunk = {0x73, 0x73, 0x73, 0x73, uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]),
                             uint8_t(type[3]), 'a', 0, 'b'};
        file.insert(file.begin() + 33, chunk.begin(), chunk.end());  // right after IHDR
        cases.push_back({type, CXIMAGE_FORMAT_PNG, file, 0});
    }
    Bytes text = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b'};
    const uint32_t crc = uint32_t(crc32(0, &text[4], 7));
    for (int i = 0; i < 4; ++i) text.push_back(uint8_t(crc >> (24 - 8 * i)));
    Bytes withText = smallPng;
    withText.insert(withText.begin() + 33, text.begin(), text.end());
    cases.push_back({"png with a tEXt chunk that fits", CXIMAGE_FORMAT_PNG, withText, 8});
    for (const Bound& c : cases) {
        std::unique_ptr<CxImage> image;
        // No header may make the decoder ask for more than a picture of the
        // file's own size could need.
        const size_t largest = LargestAllocationDuring([&] { image = Decode(c.file, c.format); });
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        EXPECT_LT(largest, size_t(64) << 20) << c.name;
    }
}

}  // namespace
}  // namespace qortest
