// The pointer, warping and the system cursor's display count.

#include "platform/input/mouse.h"

#include "platform/core/host_services.h"
#include "platform/host/input_host.h"
#include "platform/input/input_state.h"

namespace {

// The display count: the cursor shows while it is 0 or more.
int displayCount = 0;

}  // namespace

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    host::PumpEvents();
    int x = 0, y = 0;
    host::PointerPosition(&x, &y);
    point->x = x;
    point->y = y;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    host::WarpPointer(x, y);
    return TRUE;
}

int ShowCursor(BOOL show) {
    bool wasShown = displayCount >= 0;
    displayCount += show ? 1 : -1;
    bool shown = displayCount >= 0;
    if (shown != wasShown) host::SetSystemCursorVisible(shown);
    return displayCount;
}

namespace platform {

void ResetInputState() {
    displayCount = 0;
    host::SetSystemCursorVisible(true);
    input_state::ResetKeyboard();
    input_state::ResetJoysticks();
}

}  // namespace platform
