// State of the input calls shared between their files (not for the engine).
#pragma once

namespace platform {
namespace input_state {

void ResetKeyboard();
void ResetJoysticks();

}  // namespace input_state
}  // namespace platform
