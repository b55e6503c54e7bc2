// Inner parts of the imaging kit shared by its decoders and encoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/imaging/imaging.h"

namespace imaging {

inline uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
inline void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

// Widens a channel of `bits` bits to 8 bits by repeating its bit pattern, so
// that the largest value becomes 255 (5-bit 31 gives 255, 16 gives 132).
// Wider channels keep their top 8 bits.
uint8_t ExpandBits(uint32_t value, unsigned bits);

// Gives the image its size and a pixel store of opaque black. False (image
// untouched) when a side is 0 or above kImageMaxSide, or the memory cannot
// be had.
bool AllocateImage(CxImage& image, uint64_t width, uint64_t height);

// Pixel of the store, y counted from the bottom row.
inline RGBQUAD& PixelAt(CxImage& image, uint32_t x, uint32_t y) { return image.pixels[size_t(y) * image.width + x]; }

// Decoders: fill the image (size, pixels, bpp, colorType, hasAlpha) from a
// whole file of `size` bytes. False when the bytes do not decode; the
// caller then empties the image. They never read outside the buffer.
bool DecodeBmp(CxImage& image, const uint8_t* data, size_t size);
bool DecodeTga(CxImage& image, const uint8_t* data, size_t size);
bool DecodePng(CxImage& image, const uint8_t* data, size_t size);
bool DecodeJpeg(CxImage& image, const uint8_t* data, size_t size);

// Encoders: write the (non-empty) image to an open file. False when a write
// fails.
bool EncodeBmp(const CxImage& image, FILE* file);
bool EncodeTga(const CxImage& image, FILE* file);
bool EncodePng(const CxImage& image, FILE* file);
bool EncodeJpeg(const CxImage& image, FILE* file);

// One row of the store as blue, green, red bytes.
inline void ToBgrRow(const RGBQUAD* src, uint32_t width, uint8_t* out) {
    for (uint32_t x = 0; x < width; ++x, out += 3) {
        out[0] = src[x].rgbBlue;
        out[1] = src[x].rgbGreen;
        out[2] = src[x].rgbRed;
    }
}

// Writes bytes, true when all were written.
inline bool WriteAll(FILE* file, const void* data, size_t size) { return fwrite(data, 1, size, file) == size; }

}  // namespace imaging
