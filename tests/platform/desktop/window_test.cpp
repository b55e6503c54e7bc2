// The desktop host under a real X display: a window opens, a close request
// from another process arrives as WM_CLOSE, and the window goes cleanly.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/windows.h"
#include "platform/host/desktop/desktop.h"
#include "tests/platform/desktop/window_close.h"

namespace {

// Counts the close and destroy messages that reach a real window's procedure while a forked child
// plays the outside world. Each test opens a window, lets the child send its request and exit,
// then pumps messages until the close has been dispatched. The two counters are the shared state
// between the procedure and the tests, and the fixture zeroes them before each test that runs.
int closes = 0, destroys = 0;
LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Returning 0 without passing the message on keeps the window alive; DefWindowProcA would
    // answer WM_CLOSE by destroying it.
    if (msg == WM_CLOSE) {
        ++closes;
        return 0;
    }
    if (msg == WM_DESTROY) {
        ++destroys;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND OpenWindow(const char* title) {
    // A class name can be registered once per process, and both tests open their window through
    // here.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "DesktopTest";
        RegisterClassA(&wc);
        registered = true;
    }
    return CreateWindowExA(0, "DesktopTest", title, WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 50, 50, 320, 240,
                           nullptr, nullptr, nullptr, nullptr);
}

// Handles messages until a WM_CLOSE was dispatched or five seconds passed.
bool WaitForClose() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // Checked after the dispatch, so the procedure has already counted the close when this
            // returns.
            if (msg.message == WM_CLOSE) return true;
        }
        Sleep(10);
    }
    return false;
}

void RunInChild(void (*body)(unsigned long, pid_t), unsigned long window) {
    pid_t parent = getpid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit, so it runs none of the exit handlers inherited from the
        // parent, which still uses its X connection.
        body(window, parent);
        _exit(0);
    }
    int status = 0;
    // Once the child is reaped its request has been sent, so the wait for the close starts
    // afterwards.
    waitpid(child, &status, 0);
}

// What a window manager sends when the user clicks the close box.
void SendClose(unsigned long window, pid_t) { SendDeleteWindow(window); }

void SendTerminate(unsigned long, pid_t parent) { kill(parent, SIGTERM); }

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        closes = destroys = 0;
    }
};

TEST_F(Desktop, WindowOpensClosesOnRequestAndIsDestroyed) {
    HWND hwnd = OpenWindow("Tarvok test");
    ASSERT_NE(hwnd, nullptr) << SDL_GetError();
    host::NativeWindow* native = platform::NativeWindowOf(hwnd);
    ASSERT_NE(native, nullptr);
    ASSERT_NE(native->sdl, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(native->sdl), "Tarvok test");
    int w = 0, h = 0;
    SDL_GetWindowSize(native->sdl, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    SDL_SysWMinfo info;
    // SDL needs the caller's version in the struct before it will fill in the rest.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(native->sdl, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);

    RunInChild(SendClose, static_cast<unsigned long>(info.info.x11.window));
    EXPECT_TRUE(WaitForClose());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindow(hwnd)) << "the procedure kept the window";

    EXPECT_TRUE(DestroyWindow(hwnd));
    // DestroyWindow sends WM_DESTROY straight to the procedure, so no message loop is needed
    // before this check.
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Desktop, TerminateSignalArrivesAsWmClose) {
    HWND hwnd = OpenWindow("Signal test");
    ASSERT_NE(hwnd, nullptr) << SDL_GetError();
    RunInChild(SendTerminate, 0);
    EXPECT_TRUE(WaitForClose());
    EXPECT_EQ(closes, 1);
    DestroyWindow(hwnd);
}

}  // namespace
