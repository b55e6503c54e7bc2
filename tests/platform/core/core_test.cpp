// The Win32 core of the layer on the virtual host: windows and their
// procedure, the message queue, focus, painting, display modes, message
// boxes, the clock, threads and events.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/core/windows.h"
#include "platform/host/host.h"
#include "platform/host/virtual/virtual.h"

namespace {

// Drives the Win32 calls of the layer and checks their results against what the virtual host
// recorded. Windows opened through the fixture share one procedure, which appends the messages it
// gets to a vector, so a test can clear the vector, make a call and compare what arrived. Sent
// messages land there during the call, queued ones when a test takes and dispatches them. Host
// events such as a close, a focus change or a failing call are scripted through virt, before the
// call that is to meet them. The host and the vector outlive a test, so the fixture resets both
// before each one.
std::vector<UINT> seen;
// Records a message before acting on it. WM_CLOSE stops here because the default procedure would
// destroy the window; the rest goes on to DefWindowProcA, which the paint test needs to validate
// the area.
LRESULT CALLBACK_Recorder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    seen.push_back(msg);
    if (msg == WM_CLOSE) return 0;  // keeps the window, as the game's procedures do
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class Core : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        // Cleared after the reset, so nothing recorded up to then counts for the test.
        seen.clear();
    }
    // Gives null when creation fails and leaves the check to the caller. The result of
    // RegisterClassA is ignored, so a test may call this twice with the same class name. Without
    // WS_VISIBLE in the style, the test has to show the window itself.
    HWND Open(DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = CALLBACK_Recorder;
        wc.lpszClassName = "TestClass";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "TestClass", "Title", style, 10, 20, 320, 200, nullptr, nullptr,
                               nullptr, nullptr);
    }
    // Looks only at what reached the procedure; a message still in the queue doesn't count.
    static bool Seen(UINT msg) {
        for (UINT m : seen)
            if (m == msg) return true;
        return false;
    }
    // Handles every pending message.
    static void Drain() {
        MSG msg;
        // The peek has no range, so it takes a pending WM_QUIT as well and loses it. Tests
        // therefore post their quit after draining.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PM_REMOVE doesn't clear a WM_PAINT while the area is invalid, so without a
            // validation this loop would not end.
            if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, nullptr);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

TEST_F(Core, WindowLivesFromCreationToDestroy) {
    HWND hwnd = Open();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetForegroundWindow(), hwnd) << "a shown window comes to the front";
    ASSERT_EQ(virt::Windows().size(), 1u);
    EXPECT_EQ(virt::Windows()[0].title, "Title");
    EXPECT_EQ(virt::Windows()[0].width, 320);
    EXPECT_TRUE(virt::Windows()[0].visible);

    int userData = 7;
    // In a 64-bit build a slot of 32 bits would cut the address and fail the comparison below.
    SetWindowLongA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&userData));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongA(hwnd, GWL_USERDATA)), &userData) << "pointer-sized";
    EXPECT_NE(GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION, 0);

    SetWindowTextA(hwnd, "Other");
    EXPECT_EQ(virt::Windows()[0].title, "Other");

    // Drops the messages of creation, so the whole vector can be compared: WM_DESTROY has to be
    // the one message recorded.
    seen.clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(seen, std::vector<UINT>{WM_DESTROY}) << "WM_DESTROY is sent at once";
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(virt::Windows().empty());
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(Core, UnknownClassOrHostFailureGivesNoWindow) {
    EXPECT_EQ(CreateWindowExA(0, "Nope", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    virt::FailCall("CreateWindow");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_NE(Open(), nullptr) << "the failure was for one call";
}

TEST_F(Core, HostCloseArrivesAsWmClose) {
    HWND hwnd = Open();
    virt::RequestClose(hwnd);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, hwnd);
    // The peek only took the close from the queue; the procedure runs, and records it, here.
    DispatchMessageA(&msg);
    EXPECT_TRUE(Seen(WM_CLOSE));
    EXPECT_TRUE(IsWindow(hwnd)) << "the procedure keeps the window";
}

TEST_F(Core, PaintIsTakenWhileInvalidAndValidatedByBeginPaint) {
    HWND hwnd = Open(WS_CAPTION);
    ShowWindow(hwnd, SW_SHOW);
    seen.clear();
    UpdateWindow(hwnd);
    EXPECT_EQ(seen, std::vector<UINT>{WM_PAINT}) << "UpdateWindow sends WM_PAINT at once";
    // The default procedure validated it.
    MSG msg;
    // With no range given, this also shows that opening and showing the window left nothing else
    // in the queue.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

    // Invalidated before the post, so WM_USER coming out first is a matter of priority and not of
    // age.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessageA(hwnd, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER) << "posted messages come before WM_PAINT";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT) << "WM_PAINT stays until the area is validated";
    PAINTSTRUCT ps;
    EXPECT_NE(BeginPaint(hwnd, &ps), nullptr);
    EndPaint(hwnd, &ps);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Core, MouseMovesAreCoalescedSoACloseIsNotBuried) {
    HWND hwnd = Open();
    Drain();
    // Each move replaces the one waiting: of x = 0 to 999 only 999 is left, and the next peek
    // already gives the close.
    for (int i = 0; i < 1000; ++i) platform::QueueHostMessage(hwnd, WM_MOUSEMOVE, 0, MAKELONG(i, i));
    virt::RequestClose(hwnd);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(LOWORD(msg.lParam), 999) << "the newest position";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
}

TEST_F(Core, MessageRangeAndNoRemove) {
    HWND hwnd = Open(WS_CAPTION);
    ShowWindow(hwnd, SW_SHOW);
    Drain();
    PostMessageA(hwnd, WM_USER, 0, 0);
    virt::RequestClose(hwnd);
    PostQuitMessage(5);
    InvalidateRect(hwnd, nullptr, FALSE);
    // The ranges go by message number: WM_CLOSE is 0x10 and WM_QUIT 0x12, so the second row holds
    // both and the posted close wins. The quit obeys the range too: WM_USER + 1 to WM_USER + 9
    // finds nothing although a quit is pending.
    struct Case {
        UINT first, last;
        UINT expected;  // 0: nothing in the range
    } cases[] = {
        {0, 0, WM_USER},             // no range: the oldest
        {WM_CLOSE, WM_QUIT, WM_CLOSE},  // the close, past the older WM_USER
        {WM_QUIT, WM_QUIT, WM_QUIT},
        {WM_PAINT, WM_PAINT, WM_PAINT},
        {WM_USER + 1, WM_USER + 9, 0},
        {WM_QUIT, WM_CLOSE, 0},  // first past last holds nothing
    };
    MSG msg;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << ".." << c.last);
        // Looking leaves the message where it is: a second look sees it again.
        for (int look = 0; look < 2; ++look) {
            // Emptied for each look, since a peek that finds nothing is expected to leave 0 here,
            // not the message of the case before.
            msg = MSG{};
            EXPECT_EQ(PeekMessageA(&msg, nullptr, c.first, c.last, PM_NOREMOVE), c.expected ? TRUE : FALSE);
            EXPECT_EQ(msg.message, c.expected);
        }
    }
    // Taking by range leaves the others in order.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // The area is still invalid at this point, so the quit also comes ahead of WM_PAINT.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the quit was taken";
    // GetMessageA takes the same range.
    PostMessageA(hwnd, WM_USER, 0, 0);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    // The older WM_USER is passed over.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1));
    EXPECT_EQ(msg.message, WM_USER + 1);
}

TEST_F(Core, GetMessageBlocksUntilAScriptedFocusChange) {
    HWND hwnd = Open();
    Drain();
    virt::SetFocus(hwnd, false);
    // Takes whatever the loss of focus queued, so that GetMessageA below has to wait.
    Drain();
    EXPECT_NE(GetForegroundWindow(), hwnd);
    uint64_t polls = virt::Polls();
    // The change is tied to a poll count, not to time. It must be set up first, since this thread
    // is then inside GetMessageA, whose waiting makes the polls: at 40 polls now, focus returns at
    // poll 65.
    virt::AtPoll(polls + 25, [hwnd] { virt::SetFocus(hwnd, true); });
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_ACTIVATEAPP);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_GE(virt::Polls(), polls + 25) << "it waited for the script";
    EXPECT_EQ(GetForegroundWindow(), hwnd);
}

TEST_F(Core, QuitMessageEndsGetMessage) {
    Open();
    Drain();
    PostQuitMessage(3);
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    // The exit code given to PostQuitMessage travels in wParam.
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Core, WatchdogFailsAWaitThatNeverEnds) {
    Open();
    Drain();
    int fired = 0;
    virt::SetWatchdog(1000000, 50);
    // Nothing is queued or scripted, so the handler, called during the wait, is what ends it by
    // posting a quit.
    virt::SetWatchdogHandler([&](const char*) {
        ++fired;
        PostQuitMessage(0);  // lets the test end the loop
    });
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(fired, 1);
}

TEST_F(Core, FrameLimitRequestsClose) {
    HWND hwnd = Open();
    Drain();
    virt::SetFrameLimit(3);
    uint16_t pixel = 0xF800;
    for (int i = 0; i < 3; ++i) host::PresentFrame(platform::NativeWindowOf(hwnd), &pixel, 1, 1, 2, 16);
    EXPECT_EQ(virt::FramesPresented(), 3u);
    // Red is 31 in five bits, and 31 << 3 is 0xF8; repeating the high bits would have given 0xFF.
    EXPECT_EQ(virt::LastFrame().Rgb(0, 0), 0xF80000u) << "5-6-5 read back by shifting";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
}

TEST_F(Core, DisplayModesAreVirtualAndRunAt60Hz) {
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm));
    EXPECT_EQ(dm.dmDisplayFrequency, 60u);
    int screenW = GetSystemMetrics(SM_CXSCREEN);

    // A member counts only if its bit is in fields: a frequency of 0 passes without
    // DM_DISPLAYFREQUENCY, while 75 with it is refused.
    struct Case {
        DWORD bits, frequency, fields;
        LONG result;
    } cases[] = {
        {16, 75, DM_BITSPERPEL | DM_DISPLAYFREQUENCY, DISP_CHANGE_BADMODE},
        {16, 0, DM_BITSPERPEL, DISP_CHANGE_SUCCESSFUL},
        {16, 60, DM_BITSPERPEL | DM_DISPLAYFREQUENCY, DISP_CHANGE_SUCCESSFUL},
        {24, 0, DM_BITSPERPEL, DISP_CHANGE_BADMODE},
        {32, 0, DM_BITSPERPEL, DISP_CHANGE_SUCCESSFUL},
    };
    for (const Case& c : cases) {
        DEVMODEA req = dm;
        req.dmBitsPerPel = c.bits;
        req.dmDisplayFrequency = c.frequency;
        req.dmFields = c.fields;
        EXPECT_EQ(ChangeDisplaySettingsA(&req, CDS_FULLSCREEN), c.result) << c.bits << " bits " << c.frequency;
        if (c.result == DISP_CHANGE_SUCCESSFUL) {
            // Reads the mode back, so the next request starts from the one now in force.
            EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm);
            EXPECT_EQ(dm.dmBitsPerPel, c.bits);
        }
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screenW);

    virt::FailCall("ChangeDisplaySettings");
    DEVMODEA req = dm;
    EXPECT_NE(ChangeDisplaySettingsA(&req, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(Core, MessageBoxIsRecordedWordForWord) {
    EXPECT_EQ(MessageBoxA(nullptr, "Could not switch screen to 800x600 16 bits", nullptr, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "error could not detect ogg file", "error", MB_OK), IDOK);
    ASSERT_EQ(virt::MessageBoxes().size(), 2u);
    EXPECT_TRUE(virt::MessageBoxes()[0].captionNull);
    EXPECT_EQ(virt::MessageBoxes()[0].text, "Could not switch screen to 800x600 16 bits");
    EXPECT_EQ(virt::MessageBoxes()[1].caption, "error");
    EXPECT_EQ(virt::MessageBoxes()[1].text, "error could not detect ogg file");
}

TEST_F(Core, VirtualClockDrivesCounterAndSleep) {
    LARGE_INTEGER f, a, b;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    // A tick is a nanosecond, so Sleep(250) must add 250,000,000 ticks and may run over by less
    // than a millisecond.
    EXPECT_EQ(f.QuadPart, 1000000000);
    QueryPerformanceCounter(&a);
    Sleep(250);
    QueryPerformanceCounter(&b);
    EXPECT_GE(b.QuadPart - a.QuadPart, 250000000);
    EXPECT_LT(b.QuadPart - a.QuadPart, 251000000);
    DWORD t0 = timeGetTime();
    virt::Advance(1000000000ull);
    EXPECT_EQ(timeGetTime() - t0, 1000u);
    // The retrace: a wait ends on the next 60 Hz boundary.
    host::WaitForVerticalBlank();
    uint64_t t = virt::Now();
    // Integer division makes the period 16,666,666 ns, and the boundaries are multiples of that.
    EXPECT_EQ(t % (1000000000ull / 60), 0u);
    host::WaitForVerticalBlank();
    // Starting exactly on a boundary, a wait lasts a full period and not zero.
    EXPECT_EQ(virt::Now() - t, 1000000000ull / 60);
    // The compositor's wait keeps the same pace.
    EXPECT_EQ(DwmFlush(), S_OK);
    EXPECT_EQ(virt::Now() - t, 2 * (1000000000ull / 60));
}

TEST_F(Core, EventsAreAutoResetAndPrivate) {
    HANDLE a = CreateEventA(nullptr, FALSE, FALSE, "qorsoundev0");
    HANDLE b = CreateEventA(nullptr, FALSE, FALSE, "qorsoundev0");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(WaitForSingleObject(a, 10), WAIT_TIMEOUT);
    SetEvent(a);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT) << "the same name is not the same event";
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_TIMEOUT) << "a wait consumed it";
    SetEvent(b);
    HANDLE both[2] = {a, b};
    // The wait on a above already used up its signal, so only b is set and the answer is its
    // index, 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), WAIT_OBJECT_0 + 1);
    // Manual-reset and set from the start: waits leave it set, so both succeed.
    HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(manual);
}

// Atomic because the worker adds to it while the test's thread resets and reads it.
std::atomic<int> threadRuns{0};
// The wait is bounded, so a missing signal ends the thread with 1, which the test can tell from
// 42.
DWORD Worker(LPVOID p) {
    HANDLE go = static_cast<HANDLE>(p);
    if (WaitForSingleObject(go, 5000) != WAIT_OBJECT_0) return 1;
    ++threadRuns;
    return 42;
}

TEST_F(Core, ThreadRunsAndIsWaitedFor) {
    threadRuns = 0;  // a repeated run starts the count again
    HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, Worker, go, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT) << "still waiting for its event";
    SetEvent(go);
    // The exit code is read only after this wait, when the thread has ended. The event is closed
    // after it too, because the worker waits on it.
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(threadRuns.load(), 1);
    CloseHandle(t);
    CloseHandle(go);

    virt::FailCall("CreateThread");
    EXPECT_EQ(CreateThread(nullptr, 0, Worker, nullptr, 0, nullptr), nullptr);
}

}  // namespace
