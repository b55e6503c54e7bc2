/*
 * Turns window messages into event records, offers them to the program, and paces and pumps the
 * message loop for the window classes. A dispatched message reaches a window procedure, which
 * calls QorPassToHookAndCallback; that fills a QorEvent on its stack for the callback. The spacing
 * helpers work on a time stamp owned by the caller, and the display-mode change writes into the
 * caller's saved mode.
 */
#include <cstring>
// The parts of the window contract both back ends share: the front of the
// window procedure (hook, then event callback), one-message handling, and
// Flip's frame spacing and background wait.

#include "engine/window/QorWindow.h"

#include "engine/input/Input.h"
#include "engine/system/Timer.h"

void QorFillEvent(QorEvent* e, UINT message, WPARAM wParam, LPARAM lParam) {
    *e = QorEvent{};
    e->eventType = Other;
    e->button = 0;
    e->messageId = message;
    // The position comes from the input module, not from lParam, so events that carry no
    // coordinates have one too.
    e->mouseX = GetMouseX();
    e->mouseY = GetMouseY();
    e->lParam = static_cast<int32_t>(lParam);
    e->keyCode = kQorKeyNone;
    switch (message) {
        case WM_KEYDOWN:
            e->eventType = KeyDown;
            e->virtualKey = static_cast<uint32_t>(wParam);
            e->keyCode = static_cast<uint8_t>(KeyCodeFromVirtualKey(static_cast<int>(wParam)));
            // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
            e->character = static_cast<uint8_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFF);
            break;
        case WM_KEYUP:
            e->eventType = KeyUp;
            e->keyCode = static_cast<uint8_t>(KeyCodeFromVirtualKey(static_cast<int>(wParam)));
            e->virtualKey = static_cast<uint32_t>(wParam);
            e->character = LOBYTE(wParam);
            break;
        case WM_CHAR:
            e->eventType = Character;
            e->character = LOBYTE(wParam);
            break;
        case WM_MOUSEMOVE: e->eventType = MouseMove; break;
        case WM_LBUTTONDOWN: e->eventType = ButtonDown, e->button = 1; break;
        case WM_LBUTTONUP: e->eventType = ButtonUp, e->button = 1; break;
        case WM_RBUTTONDOWN: e->eventType = ButtonDown, e->button = 2; break;
        case WM_RBUTTONUP: e->eventType = ButtonUp, e->button = 2; break;
        case WM_MBUTTONDOWN: e->eventType = ButtonDown, e->button = 3; break;
        case WM_MBUTTONUP: e->eventType = ButtonUp, e->button = 3; break;
        case WM_MOUSEWHEEL:
            e->eventType = Wheel;
            // The signed cast keeps the direction: a high word of 0xFF88 becomes -120.
            e->wheelDelta = static_cast<int16_t>(HIWORD(wParam));
            break;
        default: break;
    }
}

bool QorPassToHookAndCallback(QorMessageHook hook, QorEventCallback callback, HWND window, UINT message,
                              WPARAM wParam, LPARAM lParam) {
    // A hook that returns false also keeps the message from the callback.
    if (hook && !hook(window, message, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam))) return false;
    if (callback) {
        QorEvent event;
        QorFillEvent(&event, message, wParam, lParam);
        // Stored before the callback runs, so the input module already has the new delta even if
        // the callback ends the handling.
        if (message == WM_MOUSEWHEEL) SetWheelDelta(event.wheelDelta);
        if (!callback(&event)) return false;
    }
    return true;
}

void QorProcessOneMessage() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Integer division: 60 frames a second give 16 ms, and rates above 1000 give 0, which means no
// spacing.
int QorSpacingFromFrameRate(int fps) { return fps > 0 ? 1000 / fps : 0; }

void QorFlipSpacing(uint32_t* lastFlipEnd, uint32_t frameTime, int spacingMs) {
    // A frame that already took longer than the spacing is not delayed. Unsigned subtraction
    // survives the clock's wrap: from 0xFFFFFFF0 to 5 is 21 ms.
    if (spacingMs > 0 && frameTime - *lastFlipEnd <= static_cast<uint32_t>(spacingMs)) {
        while (GetMilliseconds() - *lastFlipEnd < static_cast<uint32_t>(spacingMs)) {
        }
    }
    *lastFlipEnd = GetMilliseconds();
}

void QorWaitInBackground(HWND window, const bool* quitFlag) {
    // The quit flag also ends the wait: a close that comes while the window
    // is behind another must not keep the program waiting.
    for (;;) {
        MSG msg;
        // GetMessageA returns 0 for WM_QUIT, which is then not dispatched, but the tests below
        // still run.
        if (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // A destroyed window can never come to the front, so its disappearance must end the wait
        // as well.
        if (GetForegroundWindow() == window || !IsWindow(window)) return;
        if (quitFlag && *quitFlag) return;
    }
}

bool QorChangeDisplayMode(DEVMODEA* savedMode, short width, short height, short depth) {
    const WORD kDevModeSize = 148;
    if (depth <= 0) depth = 16;
    std::memset(savedMode, 0, sizeof(*savedMode));
    savedMode->dmSize = kDevModeSize;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, savedMode);
    DEVMODEA request;
    std::memset(&request, 0, sizeof(request));
    request.dmSize = kDevModeSize;
    request.dmBitsPerPel = static_cast<DWORD>(depth);
    request.dmPelsWidth = static_cast<DWORD>(width);
    request.dmPelsHeight = static_cast<DWORD>(height);
    if (width > 0 && height > 0) {
        request.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
        request.dmDisplayFrequency = 75;
    } else {
        request.dmFields = DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
        request.dmDisplayFrequency = savedMode->dmDisplayFrequency;
    }
    if (ChangeDisplaySettingsA(&request, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL) return true;
    // The second attempt starts from a fresh reading of the current mode and drops the frequency
    // flag, so the driver may choose a rate when 75 Hz or the current one was refused.
    std::memset(savedMode, 0, sizeof(*savedMode));
    savedMode->dmSize = kDevModeSize;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, savedMode);
    request.dmFields &= ~static_cast<DWORD>(DM_DISPLAYFREQUENCY);
    request.dmDisplayFrequency = 0;
    return ChangeDisplaySettingsA(&request, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}
