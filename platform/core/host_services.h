// What the core of the layer offers the hosts (platform/host/host.h is what
// the hosts offer the layer): the thread's message queue, focus and close
// requests, the window records behind host windows, the virtual desktop
// and the resets of the virtual host.
#pragma once

#include "platform/core/windows.h"

namespace host {
struct NativeWindow;
}  // namespace host

namespace platform {

// Queues a message for a window (the layer's one thread queue). A
// WM_MOUSEMOVE replaces one still pending, as Windows coalesces motion.
void QueueHostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Focus moved to (gained) or away from a window: updates the foreground
// window and queues WM_ACTIVATEAPP.
void HostFocusChanged(HWND hwnd, bool gained);
// A close request (window close, SIGINT, SIGTERM): WM_CLOSE to the window,
// or to the foreground window (else any window) when hwnd is null.
void HostCloseRequested(HWND hwnd);
// The host window of a Win32 window, or null.
host::NativeWindow* NativeWindowOf(HWND hwnd);
// Client size of a Win32 window.
bool ClientSizeOf(HWND hwnd, int* width, int* height);


// The desktop's size at start (the desktop host reads the real screen).
void SetStartingDesktop(int width, int height);
// The virtual desktop mode now.
void DesktopSize(int* width, int* height);
DWORD DesktopBitsPerPixel();
// Forgets every window, class, message and display mode (virtual host reset).
void ResetWindowState();
// Back to a fresh input state: display count 0 and shown, no joystick
// captured, keyboard state cleared (virtual host reset).
void ResetInputState();
}  // namespace platform
