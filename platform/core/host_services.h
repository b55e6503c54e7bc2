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
// or to the foreground window (else any window) when hwnd is null. A close
// of the whole program (hwnd null) passes over a message box to the
// program's own window, whose quit then ends the box as OK and stays
// pending; it closes a box only when no other window is left.
void HostCloseRequested(HWND hwnd);
// Runs a message box in the program's own process as a modal dialog of the
// layer: the caption ("Error" when null), the text's lines and an OK
// button. OK, Return, Escape and the box's close end it with IDOK; so does
// a quit, which stays posted for the program. -1 when its window cannot be
// made.
int RunMessageBox(const char* caption, const char* text);
// The display is lost (the X server went away, or the window was destroyed
// from outside) and the host is about to end the program with status 1:
// runs the program's lost-display handler (lost_display.h), once per run.
void HostDisplayLost();
// Forgets the handler and that the loss was reported (virtual host reset).
void ResetLostDisplay();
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
