// Test controls of the virtual host: the virtual clock and retrace, scripted
// events per frame or per poll, focus and close requests, the presented
// frames, recorded message boxes and shell calls, forced failures and the
// watchdog that fails a test whose loop never presents or never ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/windows.h"

namespace virt {

// Back to a fresh host: clock at 0, no script, no windows' focus, nothing
// recorded, no forced failures, default limits. Call at the start of a test.
void Reset();
// Each area of the layer that keeps virtual state registers its own reset,
// which Reset runs.
void AddResetHook(void (*hook)());
// Likewise an area that acts on every presented frame (the frame-paced
// audio) registers a hook that runs after each present.
void AddPresentHook(void (*hook)());

// ---------------------------------------------------------------- clock
// Virtual nanoseconds. Every clock read moves time on by one microsecond, so
// a loop that waits on the clock always ends; Sleep and the retrace wait
// advance it by what they wait.
uint64_t Now();
void Advance(uint64_t nanoseconds);

// ---------------------------------------------------------------- script
// Runs the action inside the host's event pump once the given number of
// frames has been presented (1 = right after the first present).
void AtFrame(uint64_t frame, std::function<void()> action);
// Runs the action inside the host's event pump at the given pump count
// (1 = the first pump from now on, counted from Reset).
void AtPoll(uint64_t poll, std::function<void()> action);
uint64_t FramesPresented();
uint64_t Polls();

// ---------------------------------------------------------------- focus and close
// The host moves focus to the window (gained) or away from it: the
// foreground window changes and WM_ACTIVATEAPP is queued.
void SetFocus(HWND hwnd, bool gained);
// The host asks to close the window (null: the whole program, as SIGINT
// and SIGTERM do: the foreground window, passing over a message box).
void RequestClose(HWND hwnd = nullptr);
// The display is lost, as when the X server goes away: the program's
// lost-display handler runs (once per Reset). The desktop host then ends
// the program with status 1; here the run goes on, so a test can look at
// what the handler wrote.
void LoseDisplay();
// After this many presented frames the host requests a close.
void SetFrameLimit(uint64_t frames);

// ---------------------------------------------------------------- frames
struct Frame {
    HWND window = nullptr;
    int width = 0, height = 0, bitsPerPixel = 0, pitch = 0;
    std::vector<uint8_t> pixels;  // a copy of what was presented
    // Pixel as 0x00RRGGBB (16-bit frames expanded by shifting).
    uint32_t Rgb(int x, int y) const;
};
// The last presented frame (empty before the first present).
const Frame& LastFrame();

// ---------------------------------------------------------------- windows
struct WindowState {
    HWND hwnd = nullptr;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    bool popup = false, visible = false, minimized = false, fullscreen = false;
    // The icon the window shows (size 0 x 0: none), 0xAARRGGBB, top row first.
    int iconWidth = 0, iconHeight = 0;
    std::vector<uint32_t> icon;
};
// The host windows that exist now, oldest first.
std::vector<WindowState> Windows();

// ---------------------------------------------------------------- recorded calls
struct MessageBoxRecord {
    std::string caption;  // as passed; "(null)" is not substituted
    bool captionNull = false;
    std::string text;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
// Message boxes, recorded either way, are answered at once (the default
// after Reset), or, when run, stay up as the desktop shows them: the layer's
// box as a modal dialog that plays the dialog script (dialog_control.h)
// while it waits, the same box the desktop shows.
void RunMessageBoxes(bool run);
// Linux paths handed to the desktop opener.
std::vector<std::string> ShellCalls();
// The executable path the host reports (Linux form); empty restores the
// real one of the test program.
void SetExecutablePath(const std::string& linuxPath);

// ---------------------------------------------------------------- failures
// The next `count` calls of the named platform call fail (see
// host::ForcedFailure for the names); count < 0 fails every call.
void FailCall(const std::string& call, int count = 1);

// ---------------------------------------------------------------- watchdog
// A loop that pumps this many times without presenting a frame, or waits
// this many times for messages that never come, fails the test: the handler
// is called (default: print and abort).
void SetWatchdog(uint64_t pumpsWithoutPresent, uint64_t emptyWaits);
void SetWatchdogHandler(std::function<void(const char* why)> handler);

}  // namespace virt
