// Windows, the thread's message queue, painting, foreground and display
// modes of the Win32 layer. Everything here runs on the thread that made the
// windows; the queue alone is locked, so other threads may post to it.

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/host_services.h"
#include "platform/core/icon.h"
#include "platform/core/windows.h"
#include "platform/host/host.h"

// A window's whole state. The HWND a program holds is the address of this record, and
// State::windows owns it. The width and height are the client area's, and GetWindowRect uses them
// for the outer rectangle as well.
struct HWND__ {
    std::string className;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
    bool visible = false;
    bool minimized = false;
    bool invalid = false;  // the update region is not empty
    // CreateWindowExA gives up when the host returns null here, so a window enters the list with a
    // native window. DestroyWindow clears the pointer just before the record goes.
    host::NativeWindow* native = nullptr;
    // Part of the record itself, so GetDC and BeginPaint hand out the same pointer for as long as
    // the window lives.
    HDC__ dc;
};

// A window's plain DC holds no picture, so GetPixel through it gives CLR_INVALID at every
// position.
COLORREF HDC__::ReadPixel(int, int) { return CLR_INVALID; }

namespace {

// The structure is copied by value, but its lpszClassName still points at the caller's text. The
// string beside it is the layer's own copy, with the case the caller wrote.
struct ClassRecord {
    WNDCLASSA wc;
    std::string name;
};

struct State {
    std::map<std::string, ClassRecord> classes;
    // Each record is allocated on its own, so its address, and with it the HWND, stays the same
    // when the vector grows or another window is erased.
    std::vector<std::unique_ptr<HWND__>> windows;  // live windows
    HWND foreground = nullptr;
    HWND focus = nullptr;
    // Guards the queue; TakeMessage and PostQuitMessage also hold it for the quit fields. It is
    // not recursive, so QueueHostMessage, which takes it, must not be called while it is held.
    std::mutex queueLock;
    std::deque<MSG> queue;
    // A flag and not a queue entry, so that WM_QUIT is handed out after the queued messages that
    // match.
    bool quitPosted = false;
    int quitCode = 0;
    // The virtual desktop mode.
    DWORD desktopBits = 32;
    DWORD desktopWidth = 1024;
    DWORD desktopHeight = 768;
    DWORD desktopFrequency = host::kRefreshRate;
    // The mode the desktop had when the program started.
    DWORD originalBits = 32, originalWidth = 1024, originalHeight = 768;
};

State& WindowSystem() {
    static State* state = new State;  // never destroyed: hosts may post at exit
    return *state;
}

// Makes the key of the class map, so that "MyClass" and "MYCLASS" name one class. Null becomes the
// empty string. The cast to unsigned char matters because tolower is undefined for negative char
// values.
std::string Lower(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Compares addresses and never reads through the handle, so it may be asked about a window that
// has already been freed. Null is not alive.
bool Alive(HWND hwnd) {
    if (!hwnd) return false;
    for (auto& w : WindowSystem().windows)
        if (w.get() == hwnd) return true;
    return false;
}

// Nanoseconds to milliseconds: 2,500,000,000 gives 2500. The cast keeps the low 32 bits, so the
// time wraps to 0 after about 49.7 days.
DWORD MessageTime() { return static_cast<DWORD>(host::Nanoseconds() / 1000000u); }

// Runs the window's procedure at once, inside the caller. The procedure may destroy windows, this
// one included, so a caller that goes on using the handle has to ask Alive again, as DestroyWindow
// does.
LRESULT CallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd) || !hwnd->proc) return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

// Sets the foreground window; tells the old and new owners as Windows does
// with WM_ACTIVATEAPP (sent at once, since the change happens inside a call).
void SetForeground(HWND hwnd, bool notify) {
    State& s = WindowSystem();
    if (s.foreground == hwnd) return;
    HWND old = s.foreground;
    // Stored before anyone is told, so a procedure that calls GetForegroundWindow while handling
    // WM_ACTIVATEAPP already sees the new window.
    s.foreground = hwnd;
    s.focus = hwnd;
    if (!notify) return;
    if (Alive(old)) CallProc(old, WM_ACTIVATEAPP, 0, 0);
    // Asked after the old window's procedure has run, since that call may have destroyed the new
    // one. With a null handle this is skipped and just the old window hears of the change.
    if (Alive(hwnd)) CallProc(hwnd, WM_ACTIVATEAPP, 1, 0);
}

// The message range of PeekMessageA and GetMessageA: both bounds 0 take
// every message, else only those from first to last.
struct MessageRange {
    UINT first = 0, last = 0;
    // With 0 and 0 everything passes; with 0x100 and 0x108 the message 0x104 passes and 0x200 does
    // not. A first bound above the last one holds nothing.
    bool Holds(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
};

// Looks in a fixed order: queued messages, then a pending quit, then a window that needs painting.
// Without remove, the same message is found again by the next call.
bool TakeMessage(MSG* msg, HWND filter, MessageRange range, bool remove) {
    State& s = WindowSystem();
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
            // A message that does not match keeps its place for a later call. A window filter also
            // passes over messages posted without a window.
            if ((filter && it->hwnd != filter) || !range.Holds(it->message)) continue;
            *msg = *it;
            // Erasing invalidates the iterator, so the message is copied first and the loop is
            // left at once.
            if (remove) s.queue.erase(it);
            return true;
        }
        // The quit belongs to no window, so a call that filters by window never gets it, and a
        // message range has to include WM_QUIT.
        if (s.quitPosted && !filter && range.Holds(WM_QUIT)) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(s.quitCode);
            msg->time = MessageTime();
            if (remove) s.quitPosted = false;
            return true;
        }
    }
    // WM_PAINT is made while a window's area stays invalid and nothing else
    // waits; it stays until the area is validated.
    if (!range.Holds(WM_PAINT)) return false;
    // The first window in creation order that needs painting goes first. The flag is not cleared
    // here, even with remove: BeginPaint or ValidateRect does that. A hidden window keeps its flag
    // and is painted once it is shown.
    for (auto& w : s.windows) {
        if (w->invalid && w->visible && (!filter || filter == w.get())) {
            *msg = MSG{};
            msg->hwnd = w.get();
            msg->message = WM_PAINT;
            msg->time = MessageTime();
            return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- host side

namespace platform {

// The one way into the queue, for host events, PostMessageA and TranslateMessage alike.
void QueueHostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = WindowSystem();
    std::lock_guard<std::mutex> lock(s.queueLock);
    if (message == WM_MOUSEMOVE) {
        // Mouse moves of one window are merged, so a slow program does not work through a backlog.
        // If a move to (10, 10) is still waiting when one to (20, 20) comes, a single message with
        // (20, 20) remains, at the place of the first.
        for (MSG& pending : s.queue) {
            if (pending.message == WM_MOUSEMOVE && pending.hwnd == hwnd) {
                pending.wParam = wParam;
                pending.lParam = lParam;
                pending.time = MessageTime();
                return;
            }
        }
    }
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = MessageTime();
    s.queue.push_back(msg);
}

// The host's report of a focus change. Unlike SetForeground it queues WM_ACTIVATEAPP, so the
// program hears it from its own message loop and not in the middle of a host callback.
void HostFocusChanged(HWND hwnd, bool gained) {
    State& s = WindowSystem();
    if (gained) {
        // When ShowWindow or SetForegroundWindow has already made this window the foreground one,
        // the host's later report must not announce it a second time.
        if (!Alive(hwnd) || s.foreground == hwnd) return;
        HWND old = s.foreground;
        s.foreground = hwnd;
        s.focus = hwnd;
        if (Alive(old)) QueueHostMessage(old, WM_ACTIVATEAPP, 0, 0);
        QueueHostMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
    } else {
        // A loss counts only for the present foreground window. If focus goes from A to B and the
        // gain of B is reported first, the loss of A that follows changes nothing.
        if (s.foreground != hwnd) return;
        s.foreground = nullptr;
        s.focus = nullptr;
        if (Alive(hwnd)) QueueHostMessage(hwnd, WM_ACTIVATEAPP, 0, 0);
    }
}

void HostCloseRequested(HWND hwnd) {
    State& s = WindowSystem();
    if (!Alive(hwnd)) {
        // The whole program is asked to close: its own window hears it, so
        // that a message box up at the time ends through the program's quit
        // and the quit stays pending after it.
        hwnd = Alive(s.foreground) && !IsMessageBoxWindow(s.foreground) ? s.foreground : nullptr;
        // Takes the oldest window that is not a message box; the test of hwnd ends the loop as
        // soon as one is found.
        for (auto it = s.windows.begin(); !hwnd && it != s.windows.end(); ++it)
            if (!IsMessageBoxWindow(it->get())) hwnd = it->get();
        // Only message boxes are left, so the oldest of them is asked. With no windows at all
        // nothing is queued.
        if (!hwnd && !s.windows.empty()) hwnd = s.windows.front().get();
    }
    if (hwnd) QueueHostMessage(hwnd, WM_CLOSE, 0, 0);
}

host::NativeWindow* NativeWindowOf(HWND hwnd) { return Alive(hwnd) ? hwnd->native : nullptr; }

// Either output may be null when the caller needs just one side. Both stay untouched for a dead
// window.
bool ClientSizeOf(HWND hwnd, int* width, int* height) {
    if (!Alive(hwnd)) return false;
    if (width) *width = hwnd->width;
    if (height) *height = hwnd->height;
    return true;
}

// Forgets every window, class, icon, message and the virtual mode (test reset).
void ResetWindowState() {
    State& s = WindowSystem();
    // The native windows go first, while the records still hold their pointers. The procedures get
    // no WM_DESTROY here.
    for (auto& w : s.windows)
        if (w->native) host::DestroyNativeWindow(w->native);
    s.windows.clear();
    s.classes.clear();
    s.foreground = s.focus = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        s.queue.clear();
    }
    s.quitPosted = false;
    s.quitCode = 0;
    s.desktopBits = s.originalBits = 32;
    s.desktopWidth = s.originalWidth = 1024;
    s.desktopHeight = s.originalHeight = 768;
    s.desktopFrequency = host::kRefreshRate;
    ResetIcons();
}

void SetStartingDesktop(int width, int height) {
    State& s = WindowSystem();
    // The original size is set too, so that ChangeDisplaySettingsA with a null mode returns to
    // this size and not to 1024x768.
    s.desktopWidth = s.originalWidth = static_cast<DWORD>(width);
    s.desktopHeight = s.originalHeight = static_cast<DWORD>(height);
}

// The virtual desktop's size, which the hosts report as the screen.
void DesktopSize(int* width, int* height) {
    *width = static_cast<int>(WindowSystem().desktopWidth);
    *height = static_cast<int>(WindowSystem().desktopHeight);
}

DWORD DesktopBitsPerPixel() { return WindowSystem().desktopBits; }

}  // namespace platform

// ---------------------------------------------------------------- classes and windows

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    // Lets the host make this call fail on request; it stands before any change, so a forced
    // failure leaves the class table as it was.
    if (host::ForcedFailure("RegisterClass")) return 0;
    std::string key = Lower(wc->lpszClassName);
    State& s = WindowSystem();
    if (s.classes.count(key)) return 0;  // already registered, as Windows answers
    s.classes[key] = ClassRecord{*wc, wc->lpszClassName};
    // The new class is already counted, so the first one registered gives 0xC001. The result is
    // never 0, which means failure.
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    // Windows already made from the class go on working, since each has its own copy of the name
    // and procedure.
    return WindowSystem().classes.erase(Lower(className)) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    State& s = WindowSystem();
    auto cls = s.classes.find(Lower(className));
    if (cls == s.classes.end()) return nullptr;
    if (host::ForcedFailure("CreateWindow")) return nullptr;
    // Until the record is moved into the list this pointer owns it, so the early return below
    // frees it.
    auto w = std::make_unique<HWND__>();
    w->className = cls->second.name;
    w->proc = cls->second.wc.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    w->x = x == CW_USEDEFAULT ? 0 : x;
    w->y = y == CW_USEDEFAULT ? 0 : y;
    // A default size is 640x480, and a negative one becomes 0.
    w->width = width == CW_USEDEFAULT ? 640 : std::max(width, 0);
    w->height = height == CW_USEDEFAULT ? 480 : std::max(height, 0);
    w->title = windowName ? windowName : "";
    HWND hwnd = w.get();
    w->dc.window = hwnd;
    host::WindowParams params{w->title.c_str(), w->x, w->y, w->width, w->height, (style & WS_POPUP) != 0, false};
    w->native = host::CreateNativeWindow(hwnd, params);
    if (!w->native) return nullptr;
    // The window shows its class's icon (LoadIconA's decoded picture).
    if (const HICON__* icon = platform::LiveIcon(cls->second.wc.hIcon))
        host::SetNativeWindowIcon(w->native, icon->argb.data(), icon->width, icon->height);
    // The window has to be in the list before WM_CREATE, because CallProc ignores a handle that
    // Alive does not find. The procedure's answer to WM_CREATE is not looked at.
    s.windows.push_back(std::move(w));
    CallProc(hwnd, WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) {
        // The bit is taken off and set again by ShowWindow, so that a window created visible goes
        // through the same steps as one shown later: marked for painting, shown by the host,
        // brought to the front.
        hwnd->style &= ~WS_VISIBLE;
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    State& s = WindowSystem();
    if (!Alive(hwnd)) return FALSE;
    // Sent while the record, the native window and the DC all still exist, so the procedure can
    // use them for its cleanup.
    CallProc(hwnd, WM_DESTROY, 0, 0);
    // The procedure may itself have called DestroyWindow on this handle; the inner call then did
    // all the work below.
    if (!Alive(hwnd)) return TRUE;
    // The fields are cleared directly and not through SetForeground, so no WM_ACTIVATEAPP is sent
    // for a destroyed window.
    if (s.foreground == hwnd) s.foreground = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    if (hwnd->native) host::DestroyNativeWindow(hwnd->native);
    hwnd->native = nullptr;
    {
        std::lock_guard<std::mutex> lock(s.queueLock);
        // Messages still waiting for the window go with it, so that the loop never receives one
        // with a handle that no longer exists.
        s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                      s.queue.end());
    }
    // Erasing the entry frees the record; the handle and the DC pointer inside it are dead from
    // here on.
    s.windows.erase(std::remove_if(s.windows.begin(), s.windows.end(),
                                   [&](const std::unique_ptr<HWND__>& w) { return w.get() == hwnd; }),
                    s.windows.end());
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Alive(hwnd) ? TRUE : FALSE; }

// The layer's windows have no frame of their own: the host sizes the client
// area, so the outer rectangle is the client rectangle.
BOOL AdjustWindowRect(LPRECT rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }
BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD) { return rect ? TRUE : FALSE; }

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return static_cast<int>(WindowSystem().desktopWidth);
        case SM_CYSCREEN: return static_cast<int>(WindowSystem().desktopHeight);
        default: return 0;
    }
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    if (!Alive(hwnd)) return FALSE;
    // Read before anything changes, because the result tells whether the window was visible
    // before, not whether the call worked.
    BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
    switch (cmdShow) {
        case SW_HIDE:
            hwnd->visible = false;
            hwnd->style &= ~WS_VISIBLE;
            host::ShowNativeWindow(hwnd->native, false, false);
            // No other window is chosen: the foreground becomes null and this window is told that
            // it lost it.
            if (WindowSystem().foreground == hwnd) SetForeground(nullptr, true);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // A minimized window still counts as visible, so a later ShowWindow returns TRUE for
            // it.
            hwnd->visible = true;
            hwnd->minimized = true;
            hwnd->style |= WS_VISIBLE | WS_MINIMIZE;
            host::ShowNativeWindow(hwnd->native, true, true);
            if (WindowSystem().foreground == hwnd) SetForeground(nullptr, true);
            return wasVisible;
        default:
            hwnd->visible = true;
            hwnd->minimized = false;
            hwnd->style |= WS_VISIBLE;
            hwnd->style &= ~WS_MINIMIZE;
            // Showing always asks for a repaint, even if the window was visible already.
            hwnd->invalid = true;
            host::ShowNativeWindow(hwnd->native, true, false);
            // A window that is shown comes to the front, as a program
            // started from the desktop does.
            if (cmdShow != SW_SHOWNOACTIVATE) SetForeground(hwnd, true);
            return wasVisible;
    }
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Alive(hwnd)) return FALSE;
    // Paints at once, past the queue, and only when something is invalid. The procedure has to
    // validate the window; otherwise the message loop finds another WM_PAINT.
    if (hwnd->invalid && hwnd->visible) CallProc(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

// Stores the new place, with negative sizes raised to 0, and passes it to the host. It sends the
// program no WM_MOVE or WM_SIZE itself.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!Alive(hwnd)) return FALSE;
    hwnd->x = x;
    hwnd->y = y;
    hwnd->width = std::max(width, 0);
    hwnd->height = std::max(height, 0);
    host::SetNativeWindowGeometry(hwnd->native, x, y, hwnd->width, hwnd->height, (hwnd->style & WS_POPUP) != 0);
    if (repaint) hwnd->invalid = true;
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!Alive(hwnd)) return FALSE;
    const UINT kNoSize = 0x0001, kNoMove = 0x0002;
    // A part the flags exclude is replaced by the window's present value. With flags 0x0001,
    // position (50, 60) and any size, the window moves to (50, 60) and keeps its width and height.
    // The stacking order is not used.
    if (flags & kNoMove) {
        x = hwnd->x;
        y = hwnd->y;
    }
    if (flags & kNoSize) {
        cx = hwnd->width;
        cy = hwnd->height;
    }
    return MoveWindow(hwnd, x, y, cx, cy, TRUE);
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Alive(hwnd)) return FALSE;
    hwnd->title = text ? text : "";
    host::SetNativeWindowTitle(hwnd->native, hwnd->title.c_str());
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!Alive(hwnd) || !point) return FALSE;
    int ox = 0, oy = 0;
    // The origin is asked of the host and not taken from the stored x and y. With an origin of
    // (100, 50) the client point (10, 5) becomes (110, 55); ScreenToClient does the reverse.
    host::GetNativeClientOrigin(hwnd->native, &ox, &oy);
    point->x += ox;
    point->y += oy;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!Alive(hwnd) || !point) return FALSE;
    int ox = 0, oy = 0;
    host::GetNativeClientOrigin(hwnd->native, &ox, &oy);
    point->x -= ox;
    point->y -= oy;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!Alive(hwnd) || !rect) return FALSE;
    *rect = RECT{0, 0, hwnd->width, hwnd->height};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!Alive(hwnd) || !rect) return FALSE;
    *rect = RECT{hwnd->x, hwnd->y, hwnd->x + hwnd->width, hwnd->y + hwnd->height};
    return TRUE;
}

HWND GetForegroundWindow() { return WindowSystem().foreground; }

HWND GetDesktopWindow() {
    // Its address is a non-null handle that is in no window list, so calls that ask Alive refuse
    // it.
    static char desktop;
    return reinterpret_cast<HWND>(&desktop);
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!Alive(hwnd)) return FALSE;
    SetForeground(hwnd, true);
    return TRUE;
}

HWND SetFocus(HWND hwnd) {
    // The focus is kept apart from the foreground window, but the next foreground change sets both
    // to the same window.
    HWND old = WindowSystem().focus;
    if (Alive(hwnd)) WindowSystem().focus = hwnd;
    return old;
}

HWND GetFocus() { return WindowSystem().focus; }
HWND GetActiveWindow() { return WindowSystem().foreground; }

// Returns the value it replaces. A result of 0 can also mean a dead window or an index the layer
// does not know.
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    if (!Alive(hwnd)) return 0;
    LONG_PTR old = 0;
    switch (index) {
        case GWL_USERDATA:
            old = hwnd->userData;
            hwnd->userData = value;
            break;
        case GWL_STYLE: {
            old = static_cast<LONG_PTR>(hwnd->style);
            DWORD style = static_cast<DWORD>(value);
            // The exclusive or leaves the bits that differ, so this is true only when WS_POPUP is
            // switched on or off. The host is then given the geometry again with the new popup
            // state; other style bits are merely stored, and showing or hiding is left to
            // ShowWindow.
            bool popupChanged = ((style ^ hwnd->style) & WS_POPUP) != 0;
            hwnd->style = style;
            if (popupChanged)
                host::SetNativeWindowGeometry(hwnd->native, hwnd->x, hwnd->y, hwnd->width, hwnd->height,
                                              (style & WS_POPUP) != 0);
            break;
        }
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(hwnd->exStyle);
            hwnd->exStyle = static_cast<DWORD>(value);
            break;
        case GWL_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(hwnd->proc);
            // Takes effect with the next message, since CallProc reads the field each time. The
            // old procedure is returned so that the new one can pass messages on to it.
            hwnd->proc = reinterpret_cast<WNDPROC>(value);
            break;
        default: return 0;
    }
    return old;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    if (!Alive(hwnd)) return 0;
    switch (index) {
        case GWL_USERDATA: return hwnd->userData;
        case GWL_STYLE: return static_cast<LONG_PTR>(hwnd->style);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(hwnd->exStyle);
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(hwnd->proc);
        default: return 0;
    }
}

// ---------------------------------------------------------------- painting and DCs

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    if (!hwnd) {
        // A null handle marks all windows. The rectangle is ignored throughout: a window is either
        // wholly invalid or wholly valid.
        for (auto& w : WindowSystem().windows) w->invalid = true;
        return TRUE;
    }
    if (!Alive(hwnd)) return FALSE;
    hwnd->invalid = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    if (!Alive(hwnd)) return FALSE;
    hwnd->invalid = false;
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (!Alive(hwnd)) return nullptr;
    // Cleared before the program draws, so an InvalidateRect made during painting survives and
    // leads to another WM_PAINT.
    hwnd->invalid = false;
    if (paint) {
        *paint = PAINTSTRUCT{};
        paint->hdc = &hwnd->dc;
        paint->rcPaint = RECT{0, 0, hwnd->width, hwnd->height};
    }
    return &hwnd->dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) { return Alive(hwnd) ? TRUE : FALSE; }

HDC GetDC(HWND hwnd) { return Alive(hwnd) ? &hwnd->dc : nullptr; }
// The DC belongs to the window, so there is nothing to give back.
int ReleaseDC(HWND, HDC dc) { return dc ? 1 : 0; }

COLORREF GetPixel(HDC dc, int x, int y) { return dc ? dc->ReadPixel(x, y) : CLR_INVALID; }

HGDIOBJ GetStockObject(int object) {
    // A number made to look like a handle, never a pointer to read through: object 4 gives 0x1004.
    // The offset keeps object 0 from being null.
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x1000 + object));
}
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Also just a number. A resource id fits in 16 bits, so the added bit keeps it apart: 0x7F00
    // gives 0x27F00.
    return reinterpret_cast<HCURSOR>(reinterpret_cast<uintptr_t>(name) | 0x20000u);
}

// ---------------------------------------------------------------- messages

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (!msg) return FALSE;
    // The host's events are brought into the queue first, so that this call already sees input
    // that has just arrived.
    host::PumpEvents();
    return TakeMessage(msg, hwnd, MessageRange{filterMin, filterMax}, (removeMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // The error result is neither 0, which means WM_QUIT, nor 1.
    if (!msg) return -1;
    for (;;) {
        host::PumpEvents();
        if (TakeMessage(msg, hwnd, MessageRange{filterMin, filterMax}, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // Nothing matched, so the thread rests in the host before it looks again. QueueHostMessage
        // signals no one, so a message posted by another thread is found on a later pass.
        host::WaitForEvents(50);
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    // Letters, digits, space, return, escape, back and tab give a character.
    UINT vk = static_cast<UINT>(msg->wParam);
    int ch = -1;
    // Letters come out in lower case whatever the Shift key does: key 0x41 gives 0x61, 'a'.
    if (vk >= 'A' && vk <= 'Z') ch = static_cast<int>(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9') ch = static_cast<int>(vk);
    else if (vk == 0x20 || vk == 0x0D || vk == 0x1B || vk == 0x08 || vk == 0x09) ch = static_cast<int>(vk);
    if (ch < 0) return FALSE;
    // The character goes to the end of the queue, behind what is already waiting, and carries the
    // key message's lParam.
    platform::QueueHostMessage(msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // A message without a window, such as WM_QUIT or one posted to a null handle, ends here with
    // 0.
    if (!msg || !Alive(msg->hwnd)) return 0;
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        // A procedure that leaves WM_PAINT to this default must still end up valid, or the message
        // loop would be given WM_PAINT again and again.
        case WM_PAINT: ValidateRect(hwnd, nullptr); return 0;
        case WM_ERASEBKGND: return 1;
        default: return 0;
    }
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Runs the procedure on the calling thread, ahead of everything in the queue.
    return CallProc(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null handle is accepted and queued as a message for the thread; a handle of a destroyed
    // window is refused.
    if (hwnd && !Alive(hwnd)) return FALSE;
    platform::QueueHostMessage(hwnd, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    State& s = WindowSystem();
    // Only records the request; TakeMessage makes the WM_QUIT message from it. A second call
    // before that replaces the exit code.
    std::lock_guard<std::mutex> lock(s.queueLock);
    s.quitPosted = true;
    s.quitCode = exitCode;
}

// ---------------------------------------------------------------- display modes

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNum, DEVMODEA* devMode) {
    if (!devMode) return FALSE;
    State& s = WindowSystem();
    // Saved before the memset wipes it, so the caller's own structure size is put back; 0 becomes
    // the full size.
    WORD size = devMode->dmSize;
    std::memset(devMode, 0, sizeof(*devMode));
    devMode->dmSize = size ? size : static_cast<WORD>(sizeof(DEVMODEA));
    devMode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    devMode->dmPelsWidth = s.desktopWidth;
    devMode->dmPelsHeight = s.desktopHeight;
    devMode->dmDisplayFrequency = s.desktopFrequency;
    // The two special numbers ask for the mode in force, with its present depth. Other numbers
    // count through the list: 0 gives 16 bits, 1 gives 32, and 2 returns FALSE, which ends a
    // program's enumeration loop.
    if (modeNum == ENUM_CURRENT_SETTINGS || modeNum == ENUM_REGISTRY_SETTINGS) {
        devMode->dmBitsPerPel = s.desktopBits;
        return TRUE;
    }
    // The layer's display offers two depths at its one size and rate.
    if (modeNum == 0) devMode->dmBitsPerPel = 16;
    else if (modeNum == 1) devMode->dmBitsPerPel = 32;
    else return FALSE;
    return TRUE;
}

// The real display never changes: a request sets the virtual desktop mode.
// The display runs at 60 Hz only, so a request for another rate is refused
// as a display refuses a mode it lacks. A request that names a width and
// height also sets the virtual desktop's size, which GetSystemMetrics
// reports; the real screen never changes.
LONG ChangeDisplaySettingsA(DEVMODEA* devMode, DWORD) {
    State& s = WindowSystem();
    if (host::ForcedFailure("ChangeDisplaySettings")) return DISP_CHANGE_FAILED;
    // A null mode restores the depth and size the desktop started with.
    if (!devMode) {
        s.desktopBits = s.originalBits;
        s.desktopWidth = s.originalWidth;
        s.desktopHeight = s.originalHeight;
        return DISP_CHANGE_SUCCESSFUL;
    }
    // A field counts only if its flag is set in dmFields; without the flag the present depth is
    // kept and passes the check below.
    DWORD bits = (devMode->dmFields & DM_BITSPERPEL) ? devMode->dmBitsPerPel : s.desktopBits;
    if (bits != 16 && bits != 32) return DISP_CHANGE_BADMODE;
    // Rates 0 and 1 mean the display's default rate in Windows, so they are accepted. This is the
    // last check before the first change, so a refused request leaves the mode as it was.
    if ((devMode->dmFields & DM_DISPLAYFREQUENCY) && devMode->dmDisplayFrequency != 0 &&
        devMode->dmDisplayFrequency != 1 && devMode->dmDisplayFrequency != host::kRefreshRate)
        return DISP_CHANGE_BADMODE;
    s.desktopBits = bits;
    // Both sides have to be named and above 0, so a request with just a width changes the depth
    // alone. A request for 800x600 at 16 bits makes GetSystemMetrics report 800 and 600.
    if ((devMode->dmFields & DM_PELSWIDTH) && (devMode->dmFields & DM_PELSHEIGHT) && devMode->dmPelsWidth > 0 &&
        devMode->dmPelsHeight > 0) {
        s.desktopWidth = devMode->dmPelsWidth;
        s.desktopHeight = devMode->dmPelsHeight;
    }
    return DISP_CHANGE_SUCCESSFUL;
}

// ---------------------------------------------------------------- message boxes

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    // Written before the box is shown, so the text is in the error output while the box still
    // waits for an answer.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "Error", text ? text : "");
    return host::ShowMessageBox(caption, text ? text : "");
}
