// The engine's input functions on the virtual host's scripted devices:
// key codes, keys through the table, the release wait, the mouse in client
// coordinates, the cursor's display count, joysticks and the messages the
// devices post.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "engine/input/Input.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/joystick.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace QorKeys {
// GoogleTest finds this through argument-dependent lookup, so it has to stand in the enum's own
// namespace. Failures then show the code as a number.
void PrintTo(QorKeyCode code, std::ostream* os) { *os << static_cast<int>(code); }
}  // namespace QorKeys

namespace {

std::vector<MSG> received;
// A window procedure is a plain function without access to the fixture, hence the global list. The
// time and position of the record stay zero. DefWindowProcA must still see each message, or the
// window could not even be created.
LRESULT Recorder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each test gets a real window on the virtual host, known to the input functions through
// InitInput. The devices are scripted with virt calls; what they post stays queued until Drain
// dispatches it to Recorder, and Find then searches the list. QorKeyTable and `received` outlive a
// test, so SetUp and TearDown put them in order.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        // Has to be copied before the first InitInput, which can rewrite entries of the global
        // table.
        std::memcpy(savedTable, QorKeyTable, sizeof savedTable);
        received.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Recorder;
        wc.lpszClassName = "InputTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "InputTest", "Input", WS_VISIBLE | WS_CAPTION, 100, 80, 800, 600, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        InitInput(window);
        POINT origin{0, 0};
        // The window has a caption, so its client area does not start at (100, 80). Tests add this
        // origin to go from client to screen coordinates.
        ClientToScreen(window, &origin);
        originX = origin.x;
        originY = origin.y;
        // Drops what the creation of the window sent straight to Recorder, so a test sees only
        // messages it caused.
        received.clear();
    }
    void TearDown() override {
        ReleaseJoystick(0);
        ReleaseJoystick(1);
        InitInput(nullptr);
        // Restored after the last InitInput, so that no later rewrite can reach the next test.
        std::memcpy(QorKeyTable, savedTable, sizeof savedTable);
    }
    // Handles the pending messages; `received` records them.
    static void Drain() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Returns the first match in order of arrival, or null. The pointer goes into `received` and
    // is invalid once another message is recorded or the list is cleared.
    static const MSG* Find(UINT message) {
        for (const MSG& m : received)
            if (m.message == message) return &m;
        return nullptr;
    }

    HWND window = nullptr;
    int originX = 0, originY = 0;
    QorKeyRecord savedTable[kQorKeyCount];
};

TEST_F(Input, KeyTableHoldsEveryCodeInOrder) {
    for (int i = 0; i < kQorKeyCount; ++i) {
        // A code is also the index of its entry, so an entry moved or inserted out of order would
        // make a lookup read another key.
        EXPECT_EQ(QorKeyTable[i].keyCode, i);
        EXPECT_EQ(QorKeyTable[i].reserved, 0);
    }
    // Virtual keys end at 254, so no real key can match the entry for None.
    EXPECT_EQ(QorKeyTable[QorKeyCode::None].virtualKey, 9999);
}

TEST_F(Input, KeyCodeFromVirtualKeyOnNt) {
    // On NT the table holds the one-sided codes: 0xA0 finds LeftShift, while the shared codes 0x10
    // and 0x11 find nothing. 9999 does stand in the table, but in the entry for None, so it gives
    // the same answer as a value that is missing.
    struct Case {
        int virtualKey;
        QorKeyCode code;
    } cases[] = {
        {0x41, QorKeyCode::A},          {0x5A, QorKeyCode::Z},         {0x30, QorKeyCode::Digit0},
        {0x25, QorKeyCode::Left},       {0x28, QorKeyCode::Down},      {0x0D, QorKeyCode::Return},
        {0xA0, QorKeyCode::LeftShift},  {0xA3, QorKeyCode::RightControl}, {0x7B, QorKeyCode::F12},
        {0x6D, QorKeyCode::Subtract},   {0x6C, QorKeyCode::None},      {0xDE, QorKeyCode::Oem7},
        {0x10, QorKeyCode::None},       {0x11, QorKeyCode::None},      {9999, QorKeyCode::None},
        {0, QorKeyCode::None},          {-1, QorKeyCode::None},        {0x12, QorKeyCode::Menu},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromVirtualKey(c.virtualKey), c.code) << "vk " << c.virtualKey;
    // The bare number pins the code itself: renumbering the enum would pass the comparisons above
    // but fail here.
    EXPECT_EQ(KeyCodeFromVirtualKey(0x41), 25);
}

TEST_F(Input, WindowsNinetyFiveFamilyRewritesShiftAndControl) {
    // SetUp has already run InitInput as NT, so the platform only takes effect with the calls that
    // follow.
    virt::SetOsPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    InitInput(window);
    InitInput(window);  // the rewrite is idempotent
    EXPECT_EQ(QorKeyTable[QorKeyCode::LeftShift].virtualKey, VK_SHIFT);
    EXPECT_EQ(QorKeyTable[QorKeyCode::RightShift].virtualKey, VK_SHIFT);
    EXPECT_EQ(QorKeyTable[QorKeyCode::RightControl].virtualKey, VK_CONTROL);
    EXPECT_EQ(QorKeyTable[QorKeyCode::LeftControl].virtualKey, VK_CONTROL);
    // Two entries now share each value and the search can return only one of them: the left side
    // for Shift, the right one for Control. The answer no longer tells which side was pressed.
    EXPECT_EQ(KeyCodeFromVirtualKey(0x10), QorKeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x11), QorKeyCode::RightControl);
    EXPECT_EQ(KeyCodeFromVirtualKey(0xA0), QorKeyCode::None);
    // Shift still reads the key.
    virt::PressKey(VK_RSHIFT);
    EXPECT_TRUE(IsKeyDown(QorKeyCode::LeftShift));
}

TEST_F(Input, FailedVersionQueryLeavesTheTable) {
    virt::SetOsPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    virt::FailCall("GetVersionExA");
    // A failed query changes nothing, even on the older platform: the entries from SetUp stay, and
    // the shared code 0x10 still finds no key.
    InitInput(window);
    EXPECT_EQ(QorKeyTable[QorKeyCode::LeftShift].virtualKey, 0xA0);
    EXPECT_EQ(KeyCodeFromVirtualKey(0x10), QorKeyCode::None);
}

TEST_F(Input, VersionQueryNeedsTheRecordSize) {
    OSVERSIONINFOA info{};
    // The record is five DWORDs and 128 characters, 20 + 128 = 148 bytes, so 156 is refused.
    info.dwOSVersionInfoSize = 156;
    EXPECT_FALSE(GetVersionExA(&info));
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

TEST_F(Input, KeysReadThroughTheTable) {
    // `held` is the key pressed on the device, `code` the one asked about. Either Shift answers
    // for both Shift codes, and Control works the same way, but the two do not mix. Keys with the
    // same label stay apart: the digit 7 is not Numpad7, the 4 on the pad is not Left, and
    // VK_OEM_2 is not Divide.
    struct Case {
        UINT held;
        QorKeyCode code;
        bool down;
    } cases[] = {
        {VK_SPACE, QorKeyCode::Space, true},         {VK_SPACE, QorKeyCode::Return, false},
        {VK_LSHIFT, QorKeyCode::RightShift, true},   {VK_RSHIFT, QorKeyCode::LeftShift, true},
        {VK_RSHIFT, QorKeyCode::RightShift, true},   {VK_LCONTROL, QorKeyCode::RightControl, true},
        {VK_RCONTROL, QorKeyCode::LeftControl, true}, {VK_LSHIFT, QorKeyCode::LeftControl, false},
        {'Z', QorKeyCode::Z, true},                  {'Z', QorKeyCode::Y, false},
        {'7', QorKeyCode::Digit7, true},             {'7', QorKeyCode::Numpad7, false},
        {VK_NUMPAD4, QorKeyCode::Numpad4, true},     {VK_NUMPAD4, QorKeyCode::Left, false},
        {VK_LEFT, QorKeyCode::Left, true},           {VK_LEFT, QorKeyCode::Numpad4, false},
        {VK_RMENU, QorKeyCode::Menu, true},          {VK_ADD, QorKeyCode::Add, true},
        {VK_SUBTRACT, QorKeyCode::Subtract, true},   {VK_ESCAPE, QorKeyCode::Escape, true},
        {VK_DIVIDE, QorKeyCode::Divide, true},       {VK_OEM_2, QorKeyCode::Divide, false},
        {VK_F12, QorKeyCode::F12, true},             {VK_OEM_7, QorKeyCode::Oem7, true},
    };
    for (const Case& c : cases) {
        // Asked before pressing as well, so a key left over from the row before cannot pass for
        // this one.
        EXPECT_FALSE(IsKeyDown(c.code)) << "nothing held, code " << int(c.code);
        virt::PressKey(c.held);
        EXPECT_EQ(IsKeyDown(c.code), c.down) << "vk " << c.held << " code " << int(c.code);
        virt::ReleaseKey(c.held);
        EXPECT_FALSE(IsKeyDown(c.code));
    }
}

TEST_F(Input, CodesPastTheTableAndNoneAreNeverDown) {
    // Several keys are held, so an answer taken from the wrong place would have something to find.
    for (UINT vk : {UINT(VK_SPACE), UINT(VK_LSHIFT), UINT('A'), UINT(VK_LBUTTON)}) virt::PressKey(vk);
    EXPECT_FALSE(IsKeyDown(QorKeyCode::None));
    // No entry exists for these values; the answer must come from a range check, not from reading
    // past the table.
    EXPECT_FALSE(IsKeyDown(static_cast<QorKeyCode>(94)));
    EXPECT_FALSE(IsKeyDown(static_cast<QorKeyCode>(255)));
}

TEST_F(Input, WaitKeyReleaseEndsWhenTheKeyGoesUp) {
    virt::PressKey(VK_SPACE);
    uint64_t start = virt::Polls();
    // WaitKeyRelease does not return while the key is held, so the release is set up beforehand
    // and tied to the poll count that the wait itself drives.
    virt::AtPoll(start + 500, [] { virt::ReleaseKey(VK_SPACE); });
    WaitKeyRelease(QorKeyCode::Space);
    EXPECT_FALSE(IsKeyDown(QorKeyCode::Space));
    EXPECT_GE(virt::Polls(), start + 500) << "it polled until the release";
    // It handled no message: the key messages are still queued.
    EXPECT_EQ(received.size(), 0u);
    Drain();
    // The release shows up only now, after Drain, so the wait had left it in the queue.
    ASSERT_NE(Find(WM_KEYUP), nullptr);

    // A key that is up: one poll.
    start = virt::Polls();
    WaitKeyRelease(QorKeyCode::Return);
    EXPECT_EQ(virt::Polls(), start + 1);
}

// A held key must not keep the program from ending: a pending close or quit
// ends the wait and stays queued for the caller's message loop.
TEST_F(Input, WaitKeyReleaseEndsOnAPendingCloseOrQuit) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "close");
        // In the second round this clears the key messages that the first one left queued.
        Drain();
        received.clear();
        virt::PressKey(VK_SPACE);
        const uint64_t start = virt::Polls();
        // The hook runs later, inside the wait, so `quit` is captured by value.
        virt::AtPoll(start + 300, [quit] {
            if (quit) PostQuitMessage(0);
            else virt::RequestClose(nullptr);
        });
        WaitKeyRelease(QorKeyCode::Space);
        EXPECT_TRUE(IsKeyDown(QorKeyCode::Space)) << "the key is still held";
        EXPECT_GE(virt::Polls(), start + 300);
        EXPECT_TRUE(received.empty()) << "it handled no message";
        MSG msg;
        // The range from WM_CLOSE to WM_QUIT passes over the key messages queued earlier. Removing
        // the message matters too: left in the queue, the close would end the next round's wait at
        // once.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_CLOSE, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.message, quit ? WM_QUIT : WM_CLOSE);
        virt::ReleaseKey(VK_SPACE);
    }
}

TEST_F(Input, DevicesPostTheirMessages) {
    // Right Shift is never released in this test. That is why the first WM_KEYUP belongs to A and
    // why the mouse move carries MK_SHIFT.
    virt::PressKey(VK_RSHIFT);
    virt::PressKey('A');
    virt::ReleaseKey('A');
    virt::MovePointer(originX + 30, originY - 4);
    virt::PressKey(VK_LBUTTON);
    virt::TurnWheel(-WHEEL_DELTA);
    Drain();
    const MSG* down = Find(WM_KEYDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(VK_SHIFT)) << "either Shift arrives as VK_SHIFT";
    // Bits 16 to 23 hold the scan code. As wParam is the same for both Shift keys, 0x36 is what
    // marks the right one.
    EXPECT_EQ((down->lParam >> 16) & 0xFF, 0x36);
    EXPECT_EQ(KeyCodeFromVirtualKey(static_cast<int>(down->wParam)), QorKeyCode::None);
    const MSG* up = Find(WM_KEYUP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->wParam, static_cast<WPARAM>('A'));
    // Bit 30 says the key was down before, bit 31 that it is being released; both are set in a
    // WM_KEYUP.
    EXPECT_EQ((static_cast<DWORD>(up->lParam) >> 30) & 3u, 3u);
    const MSG* move = Find(WM_MOUSEMOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(static_cast<short>(LOWORD(move->lParam)), 30);
    // HIWORD is unsigned: -4 arrives as 65532, and the cast to short brings the sign back. The
    // wheel delta below needs the same cast.
    EXPECT_EQ(static_cast<short>(HIWORD(move->lParam)), -4);
    EXPECT_NE(move->wParam & MK_SHIFT, 0u);
    const MSG* button = Find(WM_LBUTTONDOWN);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->wParam & MK_LBUTTON, 0u);
    const MSG* wheel = Find(WM_MOUSEWHEEL);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(static_cast<short>(HIWORD(wheel->wParam)), -WHEEL_DELTA);
}

TEST_F(Input, MouseInClientCoordinatesAlsoOutside) {
    // Offsets from the client origin. The negative ones and those past 799 or 599 must come back
    // unchanged, not clamped to the window.
    struct Case {
        int dx, dy;
    } cases[] = {{0, 0}, {-5, 7}, {400, -30}, {799, 599}, {900, 700}, {-1000, -2}};
    for (const Case& c : cases) {
        virt::MovePointer(originX + c.dx, originY + c.dy);
        EXPECT_EQ(GetMouseX(), c.dx);
        EXPECT_EQ(GetMouseY(), c.dy);
    }
}

TEST_F(Input, WarpIsSeenByTheNextRead) {
    SetMousePosition(50, 50);
    EXPECT_EQ(GetMouseX(), 50);
    EXPECT_EQ(GetMouseY(), 50);
    int x = 0, y = 0;
    virt::PointerAt(&x, &y);
    // SetMousePosition takes client coordinates while the host keeps screen ones, so the origin
    // has to have been added exactly once.
    EXPECT_EQ(x, originX + 50);
    EXPECT_EQ(y, originY + 50);
    SetMousePosition(-3, 640);
    EXPECT_EQ(GetMouseX(), -3);
    EXPECT_EQ(GetMouseY(), 640);
}

TEST_F(Input, MouseButtonIsTheLeftOneNow) {
    EXPECT_FALSE(IsMouseButtonDown());
    virt::PressKey(VK_RBUTTON);
    EXPECT_FALSE(IsMouseButtonDown());
    virt::PressKey(VK_LBUTTON);
    EXPECT_TRUE(IsMouseButtonDown());
    // The release is due at the next poll and the test makes none itself, so the button reads as
    // up only if the read polls before it looks.
    virt::AtPoll(virt::Polls() + 1, [] { virt::ReleaseKey(VK_LBUTTON); });
    EXPECT_FALSE(IsMouseButtonDown()) << "the read pumps the host first";
}

TEST_F(Input, CursorDisplayCount) {
    // ShowCursor returns the new count, and the cursor is visible while that is 0 or more. Hiding
    // lowers the count on every call, even when the cursor is already hidden: 0, -1, -2.
    EXPECT_TRUE(virt::SystemCursorVisible());
    HideMouseCursor();
    HideMouseCursor();
    EXPECT_FALSE(virt::SystemCursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), -1) << "each hide called at least once: the count is -2";
    // Takes back the step that the check above added, so the show starts from -2.
    ShowCursor(FALSE);
    ShowMouseCursor();
    EXPECT_TRUE(virt::SystemCursorVisible());
    EXPECT_EQ(ShowCursor(FALSE), -1) << "show stops at 0";
    ShowCursor(TRUE);

    // A drawn cursor that hides every frame drives the count down; one show
    // brings it back whatever the count was.
    for (int frame = 0; frame < 100; ++frame) HideMouseCursor();
    // A hundred hides from 0 give -100, and this call makes it -101. The single show that follows
    // has to climb all the way back to 0, so the next TRUE returns 1.
    EXPECT_EQ(ShowCursor(FALSE), -101);
    ShowMouseCursor();
    EXPECT_TRUE(virt::SystemCursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 1);
    ShowCursor(FALSE);
    // Showing an already shown cursor still raises the count once.
    ShowMouseCursor();
    // The count was 0 and the show made it 1, so one step down returns 0. A show that left a
    // visible cursor alone would give -1 here.
    EXPECT_EQ(ShowCursor(FALSE), 0);
}

TEST_F(Input, WheelDeltaIsStored) {
    // The stored delta outlives a test; each value given is read back.
    for (short delta : {-240, 0, 120}) {
        // The negative value also checks that the sign survives.
        SetWheelDelta(delta);
        EXPECT_EQ(GetWheelDelta(), delta);
    }
}

TEST_F(Input, JoystickDirectionsByThreshold) {
    virt::PlugJoystick(0, true);
    // In the corner, where a captured stick would read as left and up, so the two false answers
    // can only come from the missing capture.
    virt::SetJoystickPosition(0, 0, 0);
    EXPECT_FALSE(IsJoystickLeft(0)) << "not captured";
    EXPECT_FALSE(IsJoystickUp(0));
    ASSERT_TRUE(CaptureJoystick(0));
    // Axes run from 0 to 65535. Up to 10 counts as left or up, and from 65501 as right or down: 11
    // and 65500 are the nearest positions that count as neither. The other axis stays at the
    // centre, 32768, so that it cannot answer by mistake.
    struct Case {
        uint32_t position;
        bool low, high;
    } cases[] = {{0, true, false},      {10, true, false},     {11, false, false},
                 {32768, false, false}, {65500, false, false}, {65501, false, true},
                 {65535, false, true}};
    for (const Case& c : cases) {
        virt::SetJoystickPosition(0, c.position, 32768);
        EXPECT_EQ(IsJoystickLeft(0), c.low) << c.position;
        EXPECT_EQ(IsJoystickRight(0), c.high) << c.position;
        EXPECT_FALSE(IsJoystickUp(0));
        virt::SetJoystickPosition(0, 32768, c.position);
        EXPECT_EQ(IsJoystickUp(0), c.low) << c.position;
        EXPECT_EQ(IsJoystickDown(0), c.high) << c.position;
    }
    uint64_t reads = virt::JoystickReads();
    IsJoystickLeft(0);
    EXPECT_EQ(virt::JoystickReads(), reads + 1) << "every read updates the device";

    // Back in the corner before the release, so that a stick still being read would show as left.
    virt::SetJoystickPosition(0, 0, 0);
    ReleaseJoystick(0);
    EXPECT_FALSE(IsJoystickLeft(0));
    EXPECT_FALSE(IsJoystickButtonDown(0, 0xFFFFFFFFu));
}

TEST_F(Input, JoystickIdsAndCapture) {
    // Stick 2 is plugged in as well, so its refusal below comes from the id and not from a missing
    // device.
    for (UINT id : {0u, 1u, 2u}) virt::PlugJoystick(id, true);
    for (UINT id : {0u, 1u, 2u}) virt::SetJoystickPosition(id, 0, 0);
    EXPECT_FALSE(CaptureJoystick(2));
    EXPECT_FALSE(CaptureJoystick(-1));
    EXPECT_FALSE(IsJoystickLeft(2));
    EXPECT_FALSE(IsJoystickButtonDown(-1, 1));
    ReleaseJoystick(5);  // nothing to release

    EXPECT_TRUE(CaptureJoystick(1));
    EXPECT_TRUE(IsJoystickLeft(1));
    EXPECT_TRUE(CaptureJoystick(1)) << "a capture releases the old one first";
    // Asking the device directly for a second capture fails. CaptureJoystick could repeat its own
    // above only because it releases first.
    EXPECT_EQ(joySetCapture(window, 1, 0, FALSE), static_cast<MMRESULT>(JOYERR_NOCANDO));

    // An unplugged stick cannot be captured; one pulled out reads nothing.
    virt::PlugJoystick(0, false);
    EXPECT_FALSE(CaptureJoystick(0));
    virt::PlugJoystick(1, false);
    // Position 0 was set earlier and the capture was not released; the answer is false because the
    // device no longer reports.
    EXPECT_FALSE(IsJoystickLeft(1));
    EXPECT_FALSE(IsJoystickButtonDown(1, 1));

    // No input window: nothing to capture for.
    virt::PlugJoystick(0, true);
    InitInput(nullptr);
    EXPECT_FALSE(CaptureJoystick(0));
}

TEST_F(Input, JoystickButtonsByMask) {
    virt::PlugJoystick(0, true);
    ASSERT_TRUE(CaptureJoystick(0));
    // One common bit is enough: 2 & 3 is 2, so down, while 4 & 3 is 0. The last row asks for 4 or
    // 8 with only 8 held.
    struct Case {
        uint32_t buttons, mask;
        bool down;
    } cases[] = {{0, 1, false}, {1, 1, true},  {2, 1, false}, {2, 2, true},  {1, 3, true},
                 {2, 3, true},  {4, 3, false}, {4, 4, true},  {8, 8, true},  {8, 4 | 8, true}};
    for (const Case& c : cases) {
        virt::SetJoystickButtons(0, c.buttons);
        EXPECT_EQ(IsJoystickButtonDown(0, c.mask), c.down) << c.buttons << " & " << c.mask;
    }
}

TEST_F(Input, HatFoldsIntoTheAxes) {
    virt::PlugJoystick(0, true);
    ASSERT_TRUE(CaptureJoystick(0));
    // The hat is a set of bits: 1 up, 2 right, 4 down, 8 left, and neighbours combine into a
    // diagonal.
    virt::SetJoystickHat(0, 8 | 1);  // left and up
    EXPECT_TRUE(IsJoystickLeft(0));
    EXPECT_TRUE(IsJoystickUp(0));
    virt::SetJoystickHat(0, 2 | 4);
    EXPECT_TRUE(IsJoystickRight(0));
    EXPECT_TRUE(IsJoystickDown(0));
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    ASSERT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_NOERROR));
    EXPECT_EQ(info.dwXpos, 65535u);
    // Hundredths of a degree clockwise from up: right and down together are 135 degrees, 13500.
    EXPECT_EQ(info.dwPOV, 13500u);
    virt::SetJoystickHat(0, 0);
    EXPECT_FALSE(IsJoystickRight(0));
    ASSERT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_NOERROR));
    // Letting go of the hat returns the axis to the centre instead of leaving it at the 65535 read
    // above.
    EXPECT_EQ(info.dwXpos, 32768u);
    EXPECT_EQ(info.dwPOV, static_cast<DWORD>(JOY_POVCENTERED));
}

TEST_F(Input, JoystickRecordsAreChecked) {
    virt::PlugJoystick(0, true);
    virt::SetJoystickButtons(0, 5);
    JOYINFOEX info{};
    // JOYINFOEX is 13 DWORDs, 52 bytes, so this size is turned away before anything is filled in.
    info.dwSize = 48;
    info.dwFlags = JOY_RETURNBUTTONS;
    EXPECT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_PARMS));
    info.dwSize = sizeof info;
    ASSERT_EQ(joyGetPosEx(0, &info), static_cast<MMRESULT>(JOYERR_NOERROR));
    EXPECT_EQ(info.dwButtons, 5u);
    // This field counts the pressed buttons: 5 has bits 0 and 2 set, so 2.
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwXpos, 0u) << "only what the flags ask for";
    // Ids run from 0 to 15. 16 is a bad parameter, while 3 is a valid id with nothing attached,
    // and callers can tell the two apart by the code.
    EXPECT_EQ(joyGetPosEx(16, &info), static_cast<MMRESULT>(JOYERR_PARMS));
    EXPECT_EQ(joyGetPosEx(3, &info), static_cast<MMRESULT>(JOYERR_UNPLUGGED));
    JOYINFO pos{};
    ASSERT_EQ(joyGetPos(0, &pos), static_cast<MMRESULT>(JOYERR_NOERROR));
    // joyGetPos takes no flags, so the centred position arrives along with the buttons.
    EXPECT_EQ(pos.wXpos, 32768u);
    EXPECT_EQ(pos.wButtons, 5u);
}

TEST_F(Input, ScanCodeRoundTrip) {
    // One key followed both ways: its scan code, then the key that this code gives back through
    // the plain mapping and through the one that keeps the sides. The right Control has the left
    // one's 0x1D with an 0xE0 prefix, whereas the right Shift has a code of its own. A key without
    // a scan code gives 0, and 0 maps back to 0.
    struct Case {
        UINT virtualKey, scanCode, shared, oneSided;
    } cases[] = {
        {VK_LSHIFT, 0x2A, VK_SHIFT, VK_LSHIFT},         {VK_RSHIFT, 0x36, VK_SHIFT, VK_RSHIFT},
        {VK_LCONTROL, 0x1D, VK_CONTROL, VK_LCONTROL},   {VK_RCONTROL, 0xE01D, VK_CONTROL, VK_RCONTROL},
        {VK_SPACE, 0x39, VK_SPACE, VK_SPACE},           {'Z', 0x2C, 'Z', 'Z'},
        {VK_NUMPAD0, 0x52, VK_NUMPAD0, VK_NUMPAD0},     {VK_LEFT, 0xE04B, VK_LEFT, VK_LEFT},
        {VK_SEPARATOR, 0, 0, 0},                        {9999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UINT scan = MapVirtualKeyA(c.virtualKey, MAPVK_VK_TO_VSC);
        EXPECT_EQ(scan, c.scanCode) << c.virtualKey;
        EXPECT_EQ(MapVirtualKeyA(scan, MAPVK_VSC_TO_VK), c.shared) << c.virtualKey;
        EXPECT_EQ(MapVirtualKeyA(scan, MAPVK_VSC_TO_VK_EX), c.oneSided) << c.virtualKey;
    }
    EXPECT_EQ(MapVirtualKeyA('Q', MAPVK_VK_TO_CHAR), static_cast<UINT>('Q'));
}

TEST_F(Input, SoftwareCursorImageIsTheArrow) {
    EXPECT_EQ(SoftwareCursorImage.width, 16);
    EXPECT_EQ(SoftwareCursorImage.height, 16);
    const uint32_t W = 0xFFFFFFFFu, B = 0xFF000000u;
    // Rows follow one another, 16 pixels each, as in the pixel test of the drawn cursor.
    auto at = [](int x, int y) { return SoftwareCursorImage.pixels[y * 16 + x]; };
    EXPECT_EQ(at(0, 0), W);
    EXPECT_EQ(at(1, 0), W);
    EXPECT_EQ(at(2, 0), 0u);
    // The slanted edge moves one pixel to the right per row. Row 3 is white at 0, black from 1 to
    // 3, white at 4 and clear from 5.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(at(0, n), W);
        for (int x = 1; x <= n; ++x) EXPECT_EQ(at(x, n), B) << x << "," << n;
        EXPECT_EQ(at(n + 1, n), W);
        EXPECT_EQ(at(n + 2, n), 0u);
    }
    EXPECT_EQ(at(8, 9), W);
    EXPECT_EQ(at(7, 9), B);
    EXPECT_EQ(at(6, 10), W);
    EXPECT_EQ(at(7, 10), W);
    EXPECT_EQ(at(6, 11), W);
    EXPECT_EQ(at(3, 12), W);
    EXPECT_EQ(at(4, 12), B);
    EXPECT_EQ(at(5, 12), W);
    EXPECT_EQ(at(1, 13), B);
    EXPECT_EQ(at(3, 13), 0u);
    EXPECT_EQ(at(4, 13), W);
    EXPECT_EQ(at(1, 14), W);
    int white = 0, black = 0;
    for (uint32_t p : SoftwareCursorImage.pixels) {
        white += p == W;
        black += p == B;
        // No other colour and no partial alpha may occur; the pixel test relies on this when it
        // expects plain background for the rest.
        EXPECT_TRUE(p == W || p == B || p == 0u);
    }
    for (int x = 0; x < 16; ++x) EXPECT_EQ(at(x, 15), 0u);
    // Counted row by row: 2 in row 0, 2 in each of rows 1 to 8, then rows 9 to 14, 33 in all. For
    // black, 36 is 1 + 2 + ... + 8 from the slanted part, and the total is 57. The sums catch a
    // stray pixel at a place not checked above.
    EXPECT_EQ(white, 2 + 16 + 2 + 3 + 2 + 3 + 3 + 2);
    EXPECT_EQ(black, 36 + 7 + 5 + 5 + 3 + 1);
}

}  // namespace
