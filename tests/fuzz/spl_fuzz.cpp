// A kamikaze path file (.spl) under the fuzzer: loaded, its points built
// and every point read back, also past both ends. Any input must end
// quickly without a fault.
#include <string>

#include "tests/fuzz/input_file.h"
#include "game/level/Paths.h"
#include "tests/support/files.h"

namespace {
volatile unsigned sink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qortest::WindowsForm(qorfuzz::InputFile(data, size, ".spl"));
    KamikazePath& dive = KamikazePaths[0];
    if (!dive.LoadPath(path.c_str())) return 0;
    unsigned sum = 0;
    int x = 0, y = 0, angle = 0;
    const int count = dive.PathPointCount();
    for (int i = -2; i <= count + 2; ++i)
        if (dive.GetPathPoint(i, &x, &y, &angle))
            sum += static_cast<unsigned>(x) + static_cast<unsigned>(y) + static_cast<unsigned>(angle);
    Alien alien{};
    alien.kamikazePath = DivePathHandle(0);
    if (DivePathOf(&alien) != &dive) __builtin_trap();
    // Built again from the same record, the list is the same.
    dive.BuildPathPoints();
    if (dive.PathPointCount() != count) __builtin_trap();
    sink = sum;
    return 0;
}
