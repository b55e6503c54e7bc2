// The C library's rand and srand as engine and game expect them: a linear
// congruential generator with 15-bit results, the same sequence on every
// machine (glibc's own generator differs). These definitions replace the C
// library's in every program that links the layer.

#include <cstdint>
#include <cstdlib>

namespace {
uint32_t next = 1;
}

extern "C" int rand() noexcept {
    next = next * 1103515245u + 12345u;
    return static_cast<int>((next / 65536u) % 32768u);
}

extern "C" void srand(unsigned int seed) noexcept { next = seed; }
