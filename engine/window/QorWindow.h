// The engine's game window: the abstract interface both display back ends
// (Direct3D and OpenGL) implement, the input event record handed to a
// program's event callback, and the helpers the back ends share (the front
// of the window procedure, the frame spacing and the background wait of
// Flip).
#pragma once

#include <cstdint>

#include "platform/core/windows.h"

// Kinds of QorEvent. The values 4, 8, 9 and 10 are not given to any message.
enum QorEventType : int32_t {
    Other = 0,
    MouseMove = 1,
    ButtonUp = 2,
    ButtonDown = 3,
    Character = 5,
    KeyDown = 6,
    KeyUp = 7,
    Wheel = 11,
};

// The record handed to the event callback; it lives on the window
// procedure's stack for the duration of the call.
struct QorEvent {
    int32_t eventType;    // a QorEventType value
    int32_t mouseX;       // GetMouseX when the message is handled
    int32_t mouseY;       // GetMouseY likewise
    int32_t button;       // 1 left, 2 right, 3 middle; 0 for other messages
    int16_t wheelDelta;   // WM_MOUSEWHEEL: high word of wParam
    uint8_t character;    // WM_CHAR: low byte of wParam; WM_KEYDOWN: scan code; WM_KEYUP: low byte of the key
    uint32_t virtualKey;  // WM_KEYDOWN, WM_KEYUP: wParam
    uint32_t messageId;   // the message number
    uint8_t keyCode;      // WM_KEYDOWN, WM_KEYUP: the engine key code; None (93) otherwise
    int32_t lParam;       // the message's lParam
};

// The key code of "no key".
constexpr uint8_t kQorKeyNone = 93;

// A program's message hook and event callback: true lets the message go on,
// false ends its handling (the window procedure returns 0).
typedef bool (*QorMessageHook)(HWND window, uint32_t message, uint32_t wParam, int32_t lParam);
typedef bool (*QorEventCallback)(QorEvent* event);

// "Slot n": the member's place in the interface's virtual table, the order
// in which both back ends implement it.
class QorWindow {
public:
    virtual void ResetView() = 0;                                                    // slot 0
    virtual void SetView(float x, float y, float angle, float zoom, bool clear) = 0;  // slot 1
    virtual void SetClearColor(float r, float g, float b, float a) = 0;               // slot 2
    virtual ~QorWindow() {}                                                          // slot 3
    virtual bool OpenWindow(short width, short height, short depth, bool windowed,
                            const char* title) = 0;                                  // slot 4
    virtual void RequestQuit() = 0;                                                  // slot 5
    virtual void SetFullScreen(bool fullScreen) = 0;                                 // slot 6
    virtual bool HasFocus() = 0;                                                     // slot 7
    virtual void SetTitle(const char* text) = 0;                                     // slot 8
    virtual void Flip(bool waitInBackground, bool resetView) = 0;                    // slot 9
    virtual void ProcessMessage() = 0;                                               // slot 10
    virtual bool IsQuitRequested() = 0;                                              // slot 11
    virtual HWND GetWindowHandle() = 0;                                              // slot 12
    virtual void SetMaxFrameRate(int fps) = 0;                                       // slot 13
    virtual bool ApplyTextureRectangle() = 0;                                        // slot 14
    virtual bool IsHardwareAccelerated() = 0;                                        // slot 15
    virtual void SetTextureRectangle(bool on) = 0;                                   // slot 16
    virtual void SetFade(float fade) = 0;                                            // slot 17
    virtual short GetWindowWidth() = 0;                                              // slot 18
    virtual short GetWindowHeight() = 0;                                             // slot 19
    virtual void RestoreWindow() = 0;                                                // slot 20
    virtual void MinimizeWindow() = 0;                                               // slot 21
    virtual void SetSoftwareCursor(bool on) = 0;                                     // slot 22
    virtual void SetMessageHook(QorMessageHook hook) = 0;                            // slot 23
    virtual void SetEventCallback(QorEventCallback callback) = 0;                    // slot 24
};

// The front of both window procedures, after their own handling of the
// message and before the default procedure: hands the message to the hook,
// then (filled into a QorEvent) to the callback. False when one of them
// ended the handling; the procedure then returns 0.
bool QorPassToHookAndCallback(QorMessageHook hook, QorEventCallback callback, HWND window, UINT message,
                              WPARAM wParam, LPARAM lParam);

// Fills the event record for a message, as the callback receives it.
void QorFillEvent(QorEvent* event, UINT message, WPARAM wParam, LPARAM lParam);

// The display-mode change both back ends make: reads the current mode into
// savedMode, asks for depth (0 or below: 16) with the size and 75 Hz when
// both sides are above 0, else with the current rate; on failure reads the
// mode again and asks once more without the rate.
bool QorChangeDisplayMode(DEVMODEA* savedMode, short width, short height, short depth);

// The handling of one message of the thread: PeekMessageA with PM_REMOVE,
// then TranslateMessage and DispatchMessageA when one was there.
void QorProcessOneMessage();

// Flip's frame spacing, after the present and the message: with spacing ms > 0 and this
// frame's time at most ms after lastFlipEnd, reads GetMilliseconds until ms
// have passed since lastFlipEnd. Then stores the end of this Flip in
// lastFlipEnd. Differences are unsigned 32-bit.
void QorFlipSpacing(uint32_t* lastFlipEnd, uint32_t frameTime, int spacingMs);

// 1000 / fps for fps above 0, else 0 (no spacing).
int QorSpacingFromFrameRate(int fps);

// Flip's background wait, its last part: while the window exists, is not the
// foreground window and no quit was requested (*quitFlag), takes messages
// with GetMessageA (blocking), dispatching each unless it was WM_QUIT. Each
// pass takes a message before it tests.
void QorWaitInBackground(HWND window, const bool* quitFlag);
