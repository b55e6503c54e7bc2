// Test controls of the virtual host's input: held keys and mouse buttons,
// the pointer, the wheel and up to 16 joysticks. Each call changes the live
// state at once and posts the message Windows would post to the foreground
// window (else the newest visible window): WM_KEYDOWN/WM_KEYUP (WM_SYSKEY*
// with Alt), WM_MOUSEMOVE, the button messages and WM_MOUSEWHEEL. Run them
// at a given poll or frame with virt::AtPoll / virt::AtFrame (virtual.h).
// virt::Reset releases everything.
#pragma once

#include <cstdint>

#include "platform/core/windows.h"

namespace virt {

// Physical keys by virtual key: VK_LSHIFT and VK_RSHIFT (VK_SHIFT is taken
// as the left one), likewise Control and Alt; VK_LBUTTON, VK_RBUTTON and
// VK_MBUTTON press the mouse buttons.
void PressKey(UINT virtualKey);
void ReleaseKey(UINT virtualKey);
void ReleaseAllKeys();
bool IsKeyHeld(UINT virtualKey);

// The pointer in screen coordinates (a window's client origin is its x, y;
// a full-screen window's is 0, 0).
void MovePointer(int x, int y);
void PointerAt(int* x, int* y);
// One wheel turn of delta (WHEEL_DELTA = one notch away from the user).
void TurnWheel(int delta);
// False after a ShowCursor count below 0 hid the system cursor.
bool SystemCursorVisible();

// The family GetVersionExA reports (VER_PLATFORM_WIN32_NT after Reset).
void SetOsPlatformId(DWORD platformId);

// Joysticks: plugged or not, position in the multimedia joystick's units
// 0..65535 (centre 32768), hat bits (1 up, 2 right, 4 down, 8 left),
// buttons as bits (bit 0 = button 1). A stick that is plugged in has two
// axes, no hat and 4 buttons until changed.
void PlugJoystick(UINT id, bool plugged);
void SetJoystickPosition(UINT id, uint32_t x, uint32_t y);
void SetJoystickHat(UINT id, uint8_t hat);
void SetJoystickButtons(UINT id, uint32_t buttons);
// How many times the joystick state was read (each read updates it first).
uint64_t JoystickReads();

}  // namespace virt
