// The PNG decoder under the fuzzer.
#include "tests/fuzz/decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecoder(data, size, CXIMAGE_FORMAT_PNG);
}
