// The input functions on the desktop host under a real X display: key and
// pointer events sent from outside the program (xdotool) are read back
// through the engine's polls, and SDL's virtual joystick through the
// multimedia joystick calls.

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "platform/core/windows.h"
#include "platform/host/desktop/desktop.h"
#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"

extern char** environ;

namespace {

// The test window's title, one per test program.
const std::string& Title() {
    static const std::string title = "InputXvfbWindow" + std::to_string(getpid());
    return title;
}

// Runs xdotool with the arguments and waits for it; its exit status.
int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Focuses the test window, then sends the key action ("keydown",
// "keyup") from xdotool, so a window of another test cannot take the key.
// Searching fails now and then when another program's window goes away
// during the search: it is tried again.
int Key(const char* action, const char* key) {
    int status = -1;
    for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
        std::vector<std::string> args = {"search", "--sync", "--name", Title(), "windowfocus", "--sync", "%1"};
        if (action) {
            args.push_back(action);
            args.push_back(key);
        }
        status = Xdotool(args);
        if (status != 0) SDL_Delay(50);
    }
    return status;
}

// The pointer and the focus belong to the whole display: these tests take
// a lock so that the test programs running beside them do not interleave.
int LockDisplay() {
    std::string name = std::string("/tmp/qor-input-display") + std::getenv("DISPLAY") + ".lock";
    int fd = open(name.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) flock(fd, LOCK_EX);
    return fd;
}

// Polls until the condition holds or two seconds passed.
template <typename Condition>
bool Eventually(Condition condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        SDL_Delay(5);
    }
    return condition();
}

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class InputXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        if (Xdotool({"version"}) != 0) GTEST_SKIP() << "no xdotool";
        lock = LockDisplay();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "InputXvfb";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "InputXvfb", Title().c_str(), WS_VISIBLE | WS_POPUP, 120, 90, 320, 240, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        InitInput(window);
        ASSERT_EQ(Key(nullptr, nullptr), 0);
        Drain();
    }
    void TearDown() override {
        if (window) {
            Xdotool({"keyup", "space", "Shift_R", "z"});
            Xdotool({"mouseup", "1"});
            InitInput(nullptr);
            DestroyWindow(window);
            Drain();
        }
        if (lock >= 0) close(lock);
    }
    static void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    static POINT Origin(HWND hwnd) {
        POINT p{0, 0};
        ClientToScreen(hwnd, &p);
        return p;
    }
    HWND window = nullptr;
    int lock = -1;
};

// Holds the key down until the poll sees it. The window of a test program
// running beside this one can take the focus for a moment (SDL then lets
// every key go), so the press is sent again in that case.
bool HoldUntilSeen(const char* key, QorKeyCode code) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (Key("keydown", key) != 0) continue;
        if (Eventually([code] { return IsKeyDown(code); })) return true;
        Key("keyup", key);
    }
    return false;
}

TEST_F(InputXvfb, KeysFromAnotherProcessReadThroughTheTable) {
    EXPECT_FALSE(IsKeyDown(QorKeyCode::Space));
    ASSERT_TRUE(HoldUntilSeen("space", QorKeyCode::Space));
    EXPECT_FALSE(IsKeyDown(QorKeyCode::Return));
    ASSERT_EQ(Key("keyup", "space"), 0);
    // No message is handled here: the reads pump the host themselves.
    EXPECT_TRUE(Eventually([] { return !IsKeyDown(QorKeyCode::Space); }));

    ASSERT_TRUE(HoldUntilSeen("Shift_R", QorKeyCode::LeftShift)) << "either Shift";
    EXPECT_TRUE(IsKeyDown(QorKeyCode::RightShift));
    ASSERT_EQ(Key("keyup", "Shift_R"), 0);
    EXPECT_TRUE(Eventually([] { return !IsKeyDown(QorKeyCode::RightShift); }));

    ASSERT_TRUE(HoldUntilSeen("z", QorKeyCode::Z));
    EXPECT_FALSE(IsKeyDown(QorKeyCode::Y));
    ASSERT_EQ(Key("keyup", "z"), 0);
    EXPECT_TRUE(Eventually([] { return !IsKeyDown(QorKeyCode::Z); }));
}

TEST_F(InputXvfb, PointerAndButtonFromAnotherProcess) {
    POINT origin = Origin(window);
    struct Case {
        int dx, dy;
    } cases[] = {{10, 20}, {-5, 7}, {330, -12}};
    for (const Case& c : cases) {
        ASSERT_EQ(Xdotool({"mousemove", std::to_string(origin.x + c.dx), std::to_string(origin.y + c.dy)}), 0);
        EXPECT_TRUE(Eventually([&] { return GetMouseX() == c.dx && GetMouseY() == c.dy; }))
            << c.dx << "," << c.dy << " read " << GetMouseX() << "," << GetMouseY();
    }
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(origin.x + 40), std::to_string(origin.y + 40)}), 0);
    EXPECT_FALSE(IsMouseButtonDown());
    ASSERT_EQ(Xdotool({"mousedown", "1"}), 0);
    EXPECT_TRUE(Eventually([] { return IsMouseButtonDown(); }));
    ASSERT_EQ(Xdotool({"mouseup", "1"}), 0);
    EXPECT_TRUE(Eventually([] { return !IsMouseButtonDown(); }));
    ASSERT_EQ(Xdotool({"mousedown", "3"}), 0);
    SDL_Delay(50);
    EXPECT_FALSE(IsMouseButtonDown()) << "only the left button";
    ASSERT_EQ(Xdotool({"mouseup", "3"}), 0);
}

TEST_F(InputXvfb, WarpIsSeenAtOnce) {
    SetMousePosition(50, 60);
    EXPECT_EQ(GetMouseX(), 50);
    EXPECT_EQ(GetMouseY(), 60);
    SetMousePosition(-7, 250);
    EXPECT_EQ(GetMouseX(), -7);
    EXPECT_EQ(GetMouseY(), 250);
}

// Starts a private X server of the given size and points DISPLAY at it;
// its pid, or -1.
pid_t StartPrivateDisplay(const char* size) {
    int n = 200;
    while (n < 400 && access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) ++n;
    std::string display = ":" + std::to_string(n);
    std::string screen = std::string(size) + "x24";
    std::vector<std::string> args = {"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) SDL_Delay(50);
    if (access(socket.c_str(), F_OK) != 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    return pid;
}

// Full screen scales the 800 x 600 picture onto the desktop: the mouse
// reads in the picture's pixels (the letterbox bars outside them), and a
// warp lands on the pixel asked for.
void FullScreenScenario() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "InputXvfbFull";
    RegisterClassA(&wc);
    HWND big = CreateWindowExA(0, "InputXvfbFull", Title().c_str(), WS_VISIBLE | WS_POPUP, 0, 0, 800, 600, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(big, nullptr);
    InitInput(big);
    host::NativeWindow* native = platform::NativeWindowOf(big);
    ASSERT_NE(native, nullptr);
    host::SetNativeFullscreen(native, true);
    SDL_Rect desktop;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    ASSERT_TRUE(Eventually([&] {
        host::PumpEvents();
        int ww = 0, wh = 0, wx = -1, wy = -1;
        SDL_GetWindowSize(native->sdl, &ww, &wh);
        SDL_GetWindowPosition(native->sdl, &wx, &wy);
        return ww == desktop.w && wh == desktop.h && wx == 0 && wy == 0;
    })) << "the window covers the desktop";
    const double scale = std::min(desktop.w / 800.0, desktop.h / 600.0);
    const double ox = (desktop.w - 800 * scale) / 2, oy = (desktop.h - 600 * scale) / 2;
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {desktop.w / 2, desktop.h / 2}, {desktop.w - 1, desktop.h - 1}, {3, desktop.h - 2}};
    for (const Case& c : cases) {
        ASSERT_EQ(Xdotool({"mousemove", std::to_string(c.x), std::to_string(c.y)}), 0);
        int wantX = static_cast<int>(std::floor((c.x - ox) / scale + 1e-9));
        int wantY = static_cast<int>(std::floor((c.y - oy) / scale + 1e-9));
        EXPECT_TRUE(Eventually([&] { return GetMouseX() == wantX && GetMouseY() == wantY; }))
            << c.x << "," << c.y << " read " << GetMouseX() << "," << GetMouseY() << " want " << wantX << ","
            << wantY;
    }
    if (ox > 0) {
        ASSERT_EQ(Xdotool({"mousemove", "0", "10"}), 0);
        EXPECT_TRUE(Eventually([] { return GetMouseX() < 0; }));
        ASSERT_EQ(Xdotool({"mousemove", std::to_string(desktop.w - 1), "10"}), 0);
        EXPECT_TRUE(Eventually([] { return GetMouseX() >= 800; }));
    }
    for (int x : {0, 50, 399, 799}) {
        SetMousePosition(x, 50);
        EXPECT_EQ(GetMouseX(), x);
        EXPECT_EQ(GetMouseY(), 50);
    }
    InitInput(nullptr);
    DestroyWindow(big);
}

// A full-screen window covers every other test's window, so this runs in a
// child process on a private 16:9 display (letterboxed 800 x 600).
TEST(InputXvfbFullScreen, PointerInLogicalPixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "needs a process of its own (as ctest runs it)";
    if (Xdotool({"version"}) != 0) GTEST_SKIP() << "no xdotool";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pid_t server = StartPrivateDisplay("1280x720");
        if (server < 0) _exit(77);
        FullScreenScenario();
        bool failed = ::testing::Test::HasFailure();
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        std::fflush(stdout);
        _exit(failed ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private X server";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

TEST_F(InputXvfb, VirtualJoystickThroughTheJoystickCalls) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (index > 1) {
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "real joysticks take ids 0 and 1";
    }
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    signed char id = static_cast<signed char>(index);

    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    ASSERT_EQ(joyGetPosEx(static_cast<UINT>(index), &info), static_cast<MMRESULT>(JOYERR_NOERROR));
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 65535u);
    EXPECT_EQ(info.dwButtons, 2u);
    EXPECT_EQ(info.dwPOV, static_cast<DWORD>(JOY_POVCENTERED));

    ASSERT_TRUE(CaptureJoystick(id));
    EXPECT_TRUE(IsJoystickLeft(id));
    EXPECT_TRUE(IsJoystickDown(id));
    EXPECT_TRUE(IsJoystickButtonDown(id, 2));
    EXPECT_FALSE(IsJoystickButtonDown(id, 1));

    // The D-pad as hat 0 steers too.
    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    SDL_JoystickSetVirtualAxis(stick, 1, 0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    EXPECT_TRUE(IsJoystickRight(id));
    EXPECT_TRUE(IsJoystickUp(id));
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(stick, 1, SDL_RELEASED);
    EXPECT_FALSE(IsJoystickRight(id));
    EXPECT_FALSE(IsJoystickButtonDown(id, 2)) << "every read updates the device first";

    ReleaseJoystick(id);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    JOYINFO pos{};
    EXPECT_EQ(joyGetPos(static_cast<UINT>(index), &pos), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
}

}  // namespace
