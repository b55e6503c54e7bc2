// libFuzzer target of one picture decoder: QOR_FUZZ_FORMAT is the format
// code (1 BMP, 3 JPEG, 4 PNG, 7 TGA). Any input must decode to a picture or
// to nothing, never read or write outside its buffers.
#include <cstdio>
#include <memory>

#include "platform/imaging/imaging.h"

// Decoding opens no file; saving is not fuzzed.
FILE* PlatformFopen(const char* path, const char* mode) { return std::fopen(path, mode); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CxImage> image(DecodeImage(data, static_cast<uint32_t>(size), QOR_FUZZ_FORMAT));
    if (image->GetWidth() && image->GetHeight()) {
        volatile RGBQUAD first = ImagePixel(image.get(), 0, 0, true);
        volatile RGBQUAD last = ImagePixel(image.get(), static_cast<int32_t>(image->GetWidth() - 1),
                                           static_cast<int32_t>(image->GetHeight() - 1), true);
        (void)first;
        (void)last;
    }
    return 0;
}
