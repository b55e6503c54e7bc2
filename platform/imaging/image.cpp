// The kit image and the operations the picture back ends call on it.

#include <cstring>
#include <new>

#include "platform/imaging/codecs.h"

// Runs the kit's shared steps around the codecs: a format code picks one decoder or encoder, and
// all of them work on the same vector of bottom-up BGRA pixels. DecodeImage gives a new image to a
// decoder and empties it again on failure. AllocateImage sets the sides and the pixel count
// together, and ImagePixel and SaveImage compare the two before they index, because the fields are
// public.
CxImage::CxImage(uint32_t format) : format(format) {}
CxImage::~CxImage() = default;

uint32_t CxImage::GetWidth() const { return width; }
uint32_t CxImage::GetHeight() const { return height; }
uint32_t CxImage::GetBpp() const { return bpp; }

namespace imaging {

// Repeats the bits downwards until eight are filled, so 0 stays 0 and the full value becomes 255.
// With 5 bits, 16 gives 16 << 3 = 128, then 16 >> 2 = 4, together 132. The value must fit in the
// given bits, or the copies overlap.
uint8_t ExpandBits(uint32_t value, unsigned bits) {
    if (bits == 0) return 0;
    if (bits >= 8) return uint8_t(value >> (bits - 8));
    uint32_t out = 0;
    for (int pos = 8; pos > 0;) {
        pos -= int(bits);
        out |= pos >= 0 ? value << pos : value >> -pos;
    }
    return uint8_t(out);
}

bool AllocateImage(CxImage& image, uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > kImageMaxSide || height > kImageMaxSide) return false;
    try {
        // Opaque black, so a pixel the caller never writes still has a defined value. The side
        // check above bounds the product to 16384 * 16384 = 268435456.
        image.pixels.assign(size_t(width * height), RGBQUAD{0, 0, 0, 255});
    } catch (const std::bad_alloc&) {
        image.pixels.clear();
        return false;
    }
    // Set only once the pixels exist; depth, colour type and alpha are left to the caller.
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    return true;
}

}  // namespace imaging

namespace {

void Empty(CxImage& image) {
    image.width = image.height = image.bpp = image.colorType = 0;
    image.hasAlpha = false;
    // Swapping with a temporary releases the memory, which clear() would keep reserved.
    std::vector<RGBQUAD>().swap(image.pixels);
}

}  // namespace

CxImage* DecodeImage(const uint8_t* buffer, uint32_t size, uint32_t format) {
    // The caller owns the result and must delete it, even when decoding failed.
    CxImage* image = new CxImage(format);
    bool ok = false;
    if (buffer && size > 0) {
        switch (format) {
            case CXIMAGE_FORMAT_BMP: ok = imaging::DecodeBmp(*image, buffer, size); break;
            case CXIMAGE_FORMAT_JPG: ok = imaging::DecodeJpeg(*image, buffer, size); break;
            case CXIMAGE_FORMAT_PNG: ok = imaging::DecodePng(*image, buffer, size); break;
            case CXIMAGE_FORMAT_TGA: ok = imaging::DecodeTga(*image, buffer, size); break;
            default: break;
        }
    }
    // A decoder can fail after it has allocated and partly filled the image, so the remains are
    // dropped here.
    if (!ok) Empty(*image);
    return image;
}

uint32_t ImageColorType(const CxImage* image) {
    if (!image || image->pixels.empty()) return 0;
    return image->colorType;
}

RGBQUAD ImagePixel(const CxImage* image, int32_t x, int32_t y, bool withAlpha) {
    // The signs are tested before the casts, which would turn -1 into 4294967295.
    if (!image || x < 0 || y < 0 || uint32_t(x) >= image->width || uint32_t(y) >= image->height ||
        image->pixels.size() != size_t(image->width) * image->height)
        return RGBQUAD{0, 0, 0, 0};
    RGBQUAD p = image->pixels[size_t(y) * image->width + uint32_t(x)];
    if (!withAlpha || !image->hasAlpha) p.rgbReserved = 255;
    return p;
}

bool ImageFromPixels(CxImage* image, const uint8_t* array, uint32_t width, uint32_t height, uint32_t bpp,
                     uint32_t bytesPerLine, bool flip) {
    // Compared in 64 bits: in 32, a width of 0x40000000 times 4 would wrap to 0 and pass.
    if (!image || !array || bpp != 32 || uint64_t(bytesPerLine) < uint64_t(width) * 4) return false;
    if (!imaging::AllocateImage(*image, width, height)) return false;
    // Only width * 4 bytes of a line are copied, so padding is skipped. With flip and height 3,
    // source row 0 lands in image row 2.
    for (uint32_t row = 0; row < height; ++row)
        memcpy(&imaging::PixelAt(*image, 0, flip ? height - 1 - row : row), array + size_t(row) * bytesPerLine,
               size_t(width) * 4);
    image->bpp = 32;
    image->hasAlpha = true;
    image->colorType = COLORTYPE_ALPHA;
    return true;
}

bool SaveImage(CxImage* image, const char* fileName, uint32_t format) {
    // The image and the format are checked before the open, because "wb" truncates an existing
    // file.
    if (!image || !fileName || image->width == 0 || image->height == 0 ||
        image->pixels.size() != size_t(image->width) * image->height)
        return false;
    bool (*encode)(const CxImage&, FILE*) = nullptr;
    switch (format) {
        case CXIMAGE_FORMAT_BMP: encode = imaging::EncodeBmp; break;
        case CXIMAGE_FORMAT_JPG: encode = imaging::EncodeJpeg; break;
        case CXIMAGE_FORMAT_PNG: encode = imaging::EncodePng; break;
        case CXIMAGE_FORMAT_TGA: encode = imaging::EncodeTga; break;
        default: return false;
    }
    FILE* file = PlatformFopen(fileName, "wb");
    if (!file) return false;
    bool ok = encode(*image, file);
    // Closing flushes buffered data, so a full disk may show only here. A failed save leaves the
    // file in place.
    if (fclose(file) != 0) ok = false;
    return ok;
}
