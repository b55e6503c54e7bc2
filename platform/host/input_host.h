// The input area's host functions: the live state of keys, mouse buttons,
// pointer and joysticks, warping and the system cursor. The desktop host
// reads SDL; the virtual host reads what a test scripted
// (platform/host/virtual/input_control.h). The Win32 calls of
// platform/input pump the host's events before they read.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

namespace host {

// ---------------------------------------------------------------- keyboard
// True while the physical key of the virtual key is held now. VK_SHIFT,
// VK_CONTROL and VK_MENU read either key of their pair; VK_LSHIFT,
// VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU and VK_RMENU one key each;
// VK_RETURN the main and the keypad Enter. Letters follow the keyboard
// layout's labels, digits stay on the number row. VK_LBUTTON, VK_RBUTTON
// and VK_MBUTTON read the mouse buttons.
bool IsVirtualKeyDown(UINT virtualKey);
// The platform family the version query reports: VER_PLATFORM_WIN32_NT on
// the desktop host.
DWORD OsPlatformId();

// ---------------------------------------------------------------- pointer
// The pointer in the layer's screen coordinates: the desktop's pixels, or,
// over a full-screen window, the window's client origin plus its logical
// client pixels (the picture is scaled onto the desktop).
void PointerPosition(int* x, int* y);
// Moves the pointer to a point in the same coordinates.
void WarpPointer(int x, int y);
// Shows or hides the system cursor over the program's windows.
void SetSystemCursorVisible(bool visible);

// ---------------------------------------------------------------- joysticks
struct JoystickReading {
    int axisCount = 0;
    int32_t axes[6] = {0, 0, 0, 0, 0, 0};  // -32768..32767: x, y, z, r, u, v
    bool hasHat = false;
    uint8_t hat = 0;  // bits: 1 up, 2 right, 4 down, 8 left (as SDL_HAT_*)
    int buttonCount = 0;
    uint32_t buttons = 0;  // bit n = button n + 1
};
// True when a device has this id now.
bool JoystickAttached(UINT id);
// Updates the device state, then reads it. False when no device has this id.
bool ReadJoystick(UINT id, JoystickReading* reading);

}  // namespace host
