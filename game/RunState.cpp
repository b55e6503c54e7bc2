#include "game/RunState.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Constant-initialised, so registrations from any translation unit's static
// initialisers find it ready whatever the order of initialisation.
constexpr int kMaxResets = 128;
RunStateReset resets[kMaxResets];
int resetCount;

}  // namespace

RunStateRegistration::RunStateRegistration(RunStateReset reset) {
    if (!reset) return;
    // A reset that found no room would leave its module's state from one
    // test to the next: the program stops at once instead.
    if (resetCount >= kMaxResets) {
        std::fprintf(stderr, "RunStateRegistration: more than %d run-state resets; raise kMaxResets\n", kMaxResets);
        std::abort();
    }
    resets[resetCount++] = reset;
    // The program starts from what the reset writes, so the start values
    // are written once, in the reset or its module's RunState struct.
    reset();
}

void ResetRunState() {
    for (int i = 0; i < resetCount; ++i) resets[i]();
}
