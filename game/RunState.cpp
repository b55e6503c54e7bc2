#include "game/RunState.h"

namespace {

// Constant-initialised, so registrations from any translation unit's static
// initialisers find it ready whatever the order of initialisation.
constexpr int kMaxResets = 128;
RunStateReset resets[kMaxResets];
int resetCount;

}  // namespace

RunStateRegistration::RunStateRegistration(RunStateReset reset) {
    if (reset && resetCount < kMaxResets) resets[resetCount++] = reset;
}

void ResetRunState() {
    for (int i = 0; i < resetCount; ++i) resets[i]();
}
