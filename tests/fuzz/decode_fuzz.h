// One picture decoder under the fuzzer: any input must decode to a picture
// or to nothing, never read or write outside its buffers, never allocate
// without bound. Each <format>_fuzz.cpp includes this with its format code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/imaging/imaging.h"

inline int FuzzDecoder(const uint8_t* data, size_t size, uint32_t format) {
    std::unique_ptr<CxImage> image(DecodeImage(data, static_cast<uint32_t>(size), format));
    if (image->GetWidth() && image->GetHeight()) {
        // The first and the last pixel: both ends of the decoded buffer.
        volatile RGBQUAD first = ImagePixel(image.get(), 0, 0, true);
        volatile RGBQUAD last = ImagePixel(image.get(), static_cast<int32_t>(image->GetWidth() - 1),
                                           static_cast<int32_t>(image->GetHeight() - 1), true);
        (void)first;
        (void)last;
    }
    return 0;
}
