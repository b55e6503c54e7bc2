// The wave sample loader under the fuzzer.
#include "tests/fuzz/sample_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzSample(data, size, ".wav"); }
