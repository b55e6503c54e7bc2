// The host under the Win32 layer. Two hosts implement these functions, and a
// program links exactly one of them:
//   - the desktop host (platform/host/desktop, SDL2): the real program;
//   - the virtual host (platform/host/virtual): the tests, with an in-memory
//     display, a virtual clock and retrace, scripted input and recorded
//     message boxes and shell calls.
// Each area of the layer (video, input, sound, OpenGL) adds its own host
// functions in its own header beside this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/windows.h"

namespace host {

struct NativeWindow;  // the host's own window record

// ---------------------------------------------------------------- clock
// Monotonic time in nanoseconds (virtual time on the virtual host).
uint64_t Nanoseconds();
// Sleeps the calling thread (advances virtual time on the virtual host).
void SleepMilliseconds(uint32_t ms);
// The display's refresh rate; the layer's display runs at 60 Hz.
constexpr uint32_t kRefreshRate = 60;
// Blocks until the start of the next vertical blank of the 60 Hz retrace.
void WaitForVerticalBlank();
// True while the retrace is in its vertical blank.
bool InVerticalBlank();

// ---------------------------------------------------------------- windows
struct WindowParams {
    const char* title;
    int x, y, width, height;  // outer position and client size
    bool popup;               // WS_POPUP: no caption
    bool visible;
};
NativeWindow* CreateNativeWindow(HWND hwnd, const WindowParams& params);
void DestroyNativeWindow(NativeWindow* window);
void ShowNativeWindow(NativeWindow* window, bool show, bool minimize);
void SetNativeWindowTitle(NativeWindow* window, const char* title);
void SetNativeWindowGeometry(NativeWindow* window, int x, int y, int width, int height, bool popup);
// Full screen: the window covers the desktop, its client picture scaled and
// letterboxed; the real display mode never changes.
void SetNativeFullscreen(NativeWindow* window, bool fullscreen);
// The window's client origin on the screen.
void GetNativeClientOrigin(NativeWindow* window, int* x, int* y);

// ---------------------------------------------------------------- events
// Translates the host's pending events into window messages
// (platform::QueueHostMessage and friends). Every polled read of input calls
// it, so busy waits that handle no message still see input change.
void PumpEvents();
// Blocks until a host event may be pending or the time-out passes.
void WaitForEvents(uint32_t timeoutMs);

// ---------------------------------------------------------------- frames
// Shows a finished frame in the window's client area. bitsPerPixel 16 is
// RGB 5-6-5, 32 is XRGB 8-8-8-8; pitch in bytes.
void PresentFrame(NativeWindow* window, const void* pixels, int width, int height, int pitch,
                  int bitsPerPixel);

// ---------------------------------------------------------------- system
// A modal box with an OK button; returns IDOK. Blocks only the calling thread.
int ShowMessageBox(const char* caption, const char* text);
// Opens a document with the desktop's opener; Linux path.
void OpenDocument(const char* hostPath);
// The executable's Linux path; false when unknown.
bool ExecutablePath(char* out, size_t size);
// True when a test asked the named platform call to fail. Always false on
// the desktop host. Names are "Area.Call" or "Area.Call.Kind", for example
// "ChangeDisplaySettings", "DirectDraw.CreateSurface.primary".
bool ForcedFailure(const char* call);

}  // namespace host

// What the core layer offers the hosts.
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

}  // namespace platform

namespace platform {
// The desktop's size at start (the desktop host reads the real screen).
void SetStartingDesktop(int width, int height);
// The virtual desktop mode now.
void DesktopSize(int* width, int* height);
DWORD DesktopBitsPerPixel();
// Forgets every window, class, message and display mode (virtual host reset).
void ResetWindowState();
}  // namespace platform
