// The start dialog's template as a real window of the desktop host under an
// X display: driven from outside the program by xdotool (Tab, Space, a click
// on Play), its window read back from the X server (and written as a PNG
// beside the test program), and SIGTERM ending it as Quit. A small procedure
// of the test's own stands for the program's (which the virtual host's
// tests cover): it records the commands and ends on Play (1) or Quit (0).

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/windows.h"
#include "platform/imaging/imaging.h"

extern char** environ;

namespace {

const char kCaption[] = "Welcome to Tarvok !";

struct Recorded {
    std::vector<int> commands;
    bool gamepadChecked = false, fullScreenChecked = false;
};
Recorded recorded;

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    int id = LOWORD(wParam);
    recorded.commands.push_back(id);
    if (id == 102) {
        recorded.fullScreenChecked = IsDlgButtonChecked(dialog, 105) == BST_CHECKED;
        recorded.gamepadChecked = IsDlgButtonChecked(dialog, 136) == BST_CHECKED;
        EndDialog(dialog, 1);
    } else if (id == 103) {
        EndDialog(dialog, 0);
    }
    return TRUE;
}

INT_PTR RunDialog() { return DialogBoxParamA(GetModuleHandleA(nullptr), "DIALOGINTRO", nullptr, RecordingProc, 0); }

// Runs xdotool and returns its exit status; its standard output in *out.
int Xdotool(const std::vector<std::string>& args, std::string* out = nullptr) {
    // A time-out, so that a search for a window that never comes ends.
    std::string command = "timeout 10 xdotool";
    for (const std::string& a : args) command += " '" + a + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof(buffer), pipe)) text += buffer;
    int status = pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The X window of the dialog (waits until it is shown); 0 when none came.
unsigned long FindDialog() {
    std::string out;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Xdotool({"search", "--sync", "--onlyvisible", "--name", kCaption}, &out) == 0 && !out.empty())
            return std::strtoul(out.c_str(), nullptr, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

// The window's pixels as 0x00RRGGBB, rows top to bottom.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool Grab(unsigned long window, Shot* shot) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XWindowAttributes attributes;
    bool ok = false;
    if (XGetWindowAttributes(d, window, &attributes)) {
        XImage* image = XGetImage(d, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (image) {
            shot->width = attributes.width;
            shot->height = attributes.height;
            shot->pixels.resize(static_cast<size_t>(shot->width) * shot->height);
            for (int y = 0; y < shot->height; ++y)
                for (int x = 0; x < shot->width; ++x)
                    shot->pixels[static_cast<size_t>(y) * shot->width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
            XDestroyImage(image);
            ok = true;
        }
    }
    XCloseDisplay(d);
    return ok;
}

// Dark pixels inside the "Use gamepad" box (its square at (180, 163),
// 13 x 13, white inside a two-pixel edge): the tick.
int TickPixels(const Shot& shot) {
    int n = 0;
    for (int y = 165; y < 174 && y < shot.height; ++y)
        for (int x = 182; x < 191 && x < shot.width; ++x) n += (shot.At(x, y) & 0xFF) < 0x40;
    return n;
}

void SavePng(const Shot& shot, const std::string& path) {
    std::vector<uint8_t> bgra(shot.pixels.size() * 4);
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        bgra[i * 4] = static_cast<uint8_t>(shot.pixels[i]);
        bgra[i * 4 + 1] = static_cast<uint8_t>(shot.pixels[i] >> 8);
        bgra[i * 4 + 2] = static_cast<uint8_t>(shot.pixels[i] >> 16);
        bgra[i * 4 + 3] = 255;
    }
    CxImage image(CXIMAGE_FORMAT_PNG);
    if (ImageFromPixels(&image, bgra.data(), shot.width, shot.height, 32, shot.width * 4, true))
        SaveImage(&image, path.c_str(), CXIMAGE_FORMAT_PNG);
}

std::string BesideTheProgram(const char* name) {
    char exe[4096] = "";
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    return dir.substr(0, dir.rfind('/')) + "/" + name;
}

class DialogXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        if (Xdotool({"version"}) != 0) GTEST_SKIP() << "no xdotool";
        recorded = Recorded{};
    }
};

TEST_F(DialogXvfb, TabSpaceAndAClickOnPlay) {
    struct Outcome {
        unsigned long window = 0;
        int keys = -1, click = -1;
        Shot before, after;
    } outcome;
    std::thread driver([&outcome] {
        outcome.window = FindDialog();
        if (!outcome.window) {
            kill(getpid(), SIGTERM);  // ends the dialog as Quit
            return;
        }
        std::string id = std::to_string(outcome.window);
        // The window may be mapped before its first paint: wait until the
        // empty face above the check boxes shows, then take the "before".
        for (int i = 0; i < 40; ++i) {
            if (Grab(outcome.window, &outcome.before) && outcome.before.width > 300 &&
                outcome.before.At(300, 20) != 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Focus starts on "Play Full Screen": Tab moves it to "Use
        // gamepad", Space ticks that box.
        outcome.keys = Xdotool({"windowfocus", "--sync", id, "key", "--delay", "50", "Tab", "space"});
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (Grab(outcome.window, &outcome.after) && TickPixels(outcome.after) >= 15) break;
        }
        // Play is at (270, 187), 75 x 26.
        outcome.click = Xdotool({"mousemove", "--window", id, "307", "200", "click", "1"});
    });
    INT_PTR result = RunDialog();
    driver.join();

    ASSERT_NE(outcome.window, 0u);
    EXPECT_EQ(outcome.keys, 0);
    EXPECT_EQ(outcome.click, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(recorded.commands, (std::vector<int>{136, 102}));
    EXPECT_FALSE(recorded.fullScreenChecked);
    EXPECT_TRUE(recorded.gamepadChecked);
    // The window as made from the template (250 x 150 dialog units, which
    // this procedure leaves in place), the box empty before and ticked after
    // Space, Play's heavy black frame.
    ASSERT_EQ(outcome.after.width, 375);
    ASSERT_EQ(outcome.after.height, 244);
    EXPECT_LT(TickPixels(outcome.before), 3);
    EXPECT_GE(TickPixels(outcome.after), 15);
    EXPECT_EQ(outcome.after.At(270, 187), 0u);
    SavePng(outcome.after, BesideTheProgram("start_dialog_xvfb.png"));
}

TEST_F(DialogXvfb, SigtermEndsTheDialogAsQuit) {
    unsigned long window = 0;
    std::thread driver([&window] {
        window = FindDialog();
        kill(getpid(), SIGTERM);
    });
    INT_PTR result = RunDialog();
    driver.join();
    EXPECT_NE(window, 0u);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(recorded.commands.empty());
}

}  // namespace
