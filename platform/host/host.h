// The host under the Win32 layer. Two hosts implement these functions, and a
// program links exactly one of them:
//   - the desktop host (platform/host/desktop, SDL2): the real program;
//   - the virtual host (platform/host/virtual): the tests, with an in-memory
//     display, a virtual clock and retrace, scripted input and recorded
//     message boxes and shell calls.
// Each area of the layer (video, input, sound, OpenGL, dialogs) adds the
// functions a host provides for it in a header of its own beside this one
// (platform/host/<area>_host.h), implemented by both hosts in their own
// folders (platform/host/desktop/<area>.cpp, platform/host/virtual/<area>.cpp).
// What the core offers the hosts in return is platform/core/host_services.h;
// the numbers both sides share (virtual keys, wave formats) are in low
// headers (platform/core/keys.h, platform/dsound/waveformat.h). A host
// includes nothing else of the layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/windows.h"
// The core's side of the bargain, which every host file uses with this one.
#include "platform/core/host_services.h"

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
// The window's icon: width x height pixels 0xAARRGGBB, top row first (the
// host keeps its own copy).
void SetNativeWindowIcon(NativeWindow* window, const uint32_t* argb, int width, int height);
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
