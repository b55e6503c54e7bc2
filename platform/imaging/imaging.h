// The imaging kit: decodes BMP, JPEG, PNG and TGA pictures held in memory,
// reads their size, depth, colour type and pixels, builds an image from a
// 32-bit pixel array and saves it as BMP, JPEG, PNG or TGA.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/windows.h"

// Format codes.
#define CXIMAGE_FORMAT_UNKNOWN 0u
#define CXIMAGE_FORMAT_BMP 1u
#define CXIMAGE_FORMAT_JPG 3u
#define CXIMAGE_FORMAT_PNG 4u
#define CXIMAGE_FORMAT_TGA 7u

// The largest side the kit decodes or builds; a header claiming more gives an
// empty image, so a damaged file cannot ask for gigabytes of pixels.
constexpr uint32_t kImageMaxSide = 16384;

// Colour types (ImageColorType).
#define COLORTYPE_PALETTE 1u
#define COLORTYPE_COLOR 2u
#define COLORTYPE_ALPHA 4u

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;  // alpha
};

class CxImage {
public:
    explicit CxImage(uint32_t format = CXIMAGE_FORMAT_UNKNOWN);
    virtual ~CxImage();

    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // Bits per pixel of the decoded file: BMP and TGA as the file gives them
    // (1, 4, 8, 16, 24 or 32; 15-bit TGA gives 16); PNG and JPEG 32 with an
    // alpha channel, else 24 for colour, 8 for grey, 1, 4 or 8 for a palette.
    // A 32-bit image need not have alpha (BMP): ImageColorType tells.
    uint32_t GetBpp() const;

    // Internal representation (kept by the kit): bottom-up rows of BGRA.
    uint32_t width = 0, height = 0, bpp = 0, colorType = 0, format = 0;
    bool hasAlpha = false;
    std::vector<RGBQUAD> pixels;  // row 0 is the bottom row
};

// A new image decoded from a whole file in memory by format code. A file
// that does not decode gives an image of width and height 0; never null.
CxImage* DecodeImage(const uint8_t* buffer, uint32_t size, uint32_t format);
// 1 palette, 2 true colour, 4 with an alpha channel (COLORTYPE_*), 0 when
// empty. Grey pictures count as palette pictures. Alpha channels: PNG with
// alpha or tRNS, 32-bit TGA, 16-bit TGA whose descriptor gives attribute
// bits, BMP with an alpha mask (a 32-bit BI_RGB BMP without one is opaque),
// images built from 32-bit arrays.
uint32_t ImageColorType(const CxImage* image);
// Blue, green, red of pixel (x, y), y counted from the bottom row, and its
// alpha when withAlpha is true and the image has alpha (255 otherwise).
// Outside the image: all zero.
RGBQUAD ImagePixel(const CxImage* image, int32_t x, int32_t y, bool withAlpha);
// Fills the image from a 32-bit array (bytes blue, green, red, alpha) whose
// first row is the bottom row; flip true takes the first row as the top.
// The image then has an alpha channel. False for a depth other than 32, a
// line shorter than the row, a side of 0 or above kImageMaxSide.
bool ImageFromPixels(CxImage* image, const uint8_t* array, uint32_t width, uint32_t height, uint32_t bpp,
                     uint32_t bytesPerLine, bool flip);
// Creates or overwrites the file (Windows-form path, through PlatformFopen)
// and writes the image as BMP (24-bit), JPEG (quality 90), PNG (8-bit RGBA,
// RGB without alpha) or TGA (uncompressed, 32-bit, 24 without alpha). False
// when the image is empty or the format unknown (no file is made then), or
// the file cannot be opened or written.
bool SaveImage(CxImage* image, const char* fileName, uint32_t format);
