// The Win32 mouse and cursor services the engine calls: the pointer in
// screen coordinates, warping, and the system cursor's display count. The
// left button is read with GetAsyncKeyState(VK_LBUTTON) (keyboard.h).
#pragma once

#include "platform/core/windows.h"
#include "platform/input/keyboard.h"

// The pointer's screen position now (the host's events are pumped first).
// On the desktop a full-screen window's picture is scaled onto the desktop:
// there the position is in the window's logical pixels, so that
// ScreenToClient gives its client coordinates (the letterbox bars give
// values outside the client area).
BOOL GetCursorPos(LPPOINT point);
// Moves the pointer; a GetCursorPos right after it sees the new position.
BOOL SetCursorPos(int x, int y);
// Adds 1 (show) or -1 (hide) to the display count and returns the new
// count. The count starts at 0; the cursor is shown while it is 0 or more.
int ShowCursor(BOOL show);
