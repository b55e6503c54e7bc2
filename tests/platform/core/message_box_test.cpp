// The layer's message box on the virtual host, run as the desktop runs it
// (a modal box of the program's own, playing the dialog script): what ends
// it, what it answers, and what becomes of a quit that arrives while it is
// up, beside a program window that quits on its close as the game window
// does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/core/windows.h"
#include "platform/host/dialog_host.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

int programCloses = 0;

// The program's window: its close ends the program's loop, as the game
// window's does.
LRESULT ProgramWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        ++programCloses;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        virt::Reset();
        virt::RunMessageBoxes(true);
        programCloses = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = ProgramWindowProc;
        wc.lpszClassName = "MessageBoxTestProgram";
        RegisterClassA(&wc);
        program_ = CreateWindowExA(0, "MessageBoxTestProgram", "Program", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(program_, nullptr);
    }
    void TearDown() override { virt::Reset(); }

    static bool QuitPending() {
        MSG msg;
        return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }
    // Delivers what is queued, as the program's loop would.
    static void DispatchPending() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            DispatchMessageA(&msg);
        }
    }

    HWND program_ = nullptr;
};

struct Ending {
    const char* name;
    std::vector<virt::DialogStep> script;
    bool quits;  // the program's quit follows the box
};

TEST_F(MessageBoxTest, EveryEndAnswersOkAndOnlyAProgramQuitStaysPending) {
    const Ending endings[] = {
        {"OK clicked", {virt::ClickOn(IDOK)}, false},
        {"Return", {virt::TypeKey(VK_RETURN)}, false},
        {"Escape", {virt::TypeKey(VK_ESCAPE)}, false},
        {"Space on OK", {virt::TypeKey(VK_SPACE)}, false},
        {"the box's close", {virt::CloseDialog()}, false},
        {"SIGTERM or SIGINT", {virt::QuitProgram()}, true},
        {"the program window's close", {}, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        SetUp();
        std::vector<virt::DialogStep> script = ending.script;
        if (script.empty()) {
            // The program's window is closed from outside while the box is
            // up, before its OK could be pressed.
            HWND program = program_;
            script.push_back(virt::TypeKey(VK_TAB));
            virt::AtPoll(virt::Polls() + 1, [program] { virt::RequestClose(program); });
        }
        virt::SetDialogScript(script);
        EXPECT_EQ(MessageBoxA(program_, "level size is not matching", "error", MB_OK), IDOK);
        ASSERT_EQ(virt::DialogRuns().size(), 1u);
        const virt::DialogRun& run = virt::DialogRuns()[0];
        EXPECT_TRUE(run.shown);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.caption, "error");
        EXPECT_TRUE(IsWindow(program_));
        EXPECT_EQ(programCloses, ending.quits ? 1 : 0);
        EXPECT_EQ(QuitPending(), ending.quits);
        // Nothing else is left for the program's window either.
        DispatchPending();
        EXPECT_EQ(programCloses, ending.quits ? 1 : 0);
        EXPECT_EQ(virt::Windows().size(), 1u) << "the box's window is left";
    }
}

TEST_F(MessageBoxTest, AQuitPendingBeforeTheBoxEndsItAtOnceAndStaysPending) {
    PostQuitMessage(3);
    virt::SetDialogScript({virt::ClickOn(IDOK)});
    EXPECT_EQ(MessageBoxA(program_, "text", "caption", MB_OK), IDOK);
    ASSERT_EQ(virt::DialogRuns().size(), 1u);
    EXPECT_TRUE(virt::DialogRuns()[0].commands.empty()) << "the box waited for its OK";
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageBoxTest, TheBoxHoldsEveryLineOfItsTextAndTheOkButton) {
    const std::string longLine = "Z:\\a\\folder\\of\\some\\length\\data\\levels\\scene1\\lv01.lvl";
    virt::SetDialogScript({virt::ClickOn(IDOK)});
    MessageBoxA(program_, (longLine + "\nerror opening level").c_str(), nullptr, MB_OK);
    ASSERT_EQ(virt::DialogRuns().size(), 1u);
    const virt::DialogRun& run = virt::DialogRuns()[0];
    EXPECT_EQ(run.caption, "Error");  // no caption given
    host::DialogText text;
    ASSERT_TRUE(host::RenderDialogText(longLine.c_str(), 11, &text)) << "no dialog font";
    EXPECT_GT(run.width, text.width);
    // Dark text in the top rows of both lines, the button's frame below.
    auto darkRows = [&](int y0, int y1) {
        int dark = 0;
        for (int y = y0; y < y1 && y < run.pictureHeight; ++y)
            for (int x = 0; x < run.pictureWidth; ++x)
                dark += (run.picture[static_cast<size_t>(y) * run.pictureWidth + x] & 0xFF) < 0x60;
        return dark;
    };
    EXPECT_GT(darkRows(16, 29), 50);
    EXPECT_GT(darkRows(29, 42), 50);
    EXPECT_GT(darkRows(42, run.pictureHeight), 100);
}

}  // namespace
