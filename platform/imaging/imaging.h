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
    uint32_t GetBpp() const;  // bits per pixel of the decoded file: 1, 4, 8, 16, 24 or 32

    // Internal representation (kept by the kit): bottom-up rows of BGRA.
    uint32_t width = 0, height = 0, bpp = 0, colorType = 0, format = 0;
    bool hasAlpha = false;
    std::vector<RGBQUAD> pixels;  // row 0 is the bottom row
};

// A new image decoded from a whole file in memory by format code. A file
// that does not decode gives an image of width and height 0; never null.
CxImage* DecodeImage(const uint8_t* buffer, uint32_t size, uint32_t format);
// 1 palette, 2 true colour, 4 with an alpha channel (COLORTYPE_*), 0 when empty.
uint32_t ImageColorType(const CxImage* image);
// Blue, green, red of pixel (x, y), y counted from the bottom row, and its
// alpha when withAlpha is true and the image has alpha (255 otherwise).
// Outside the image: all zero.
RGBQUAD ImagePixel(const CxImage* image, int32_t x, int32_t y, bool withAlpha);
// Fills the image from a 32-bit array (bytes blue, green, red, alpha) whose
// first row is the bottom row; flip true takes the first row as the top.
bool ImageFromPixels(CxImage* image, const uint8_t* array, uint32_t width, uint32_t height, uint32_t bpp,
                     uint32_t bytesPerLine, bool flip);
// Creates or overwrites the file (Windows-form path, through PlatformFopen)
// and writes the image as BMP, JPEG, PNG or TGA. False on failure.
bool SaveImage(CxImage* image, const char* fileName, uint32_t format);
