// The virtual host: an in-memory display, a virtual clock and 60 Hz retrace,
// scripted events, recorded message boxes and shell calls, forced failures
// and a watchdog. Tests drive it through virtual.h.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/host/host.h"
#include "platform/host/virtual/virtual.h"

// Everything here works on one process-wide VirtualHost record: calls in namespace host write to
// it, and a test reads or steers it through namespace virt. Time is a counter that moves when code
// reads the clock, sleeps, waits or calls Advance. Scripted actions run inside PumpEvents, so one
// due by frame count starts at the first pump after that frame, not within PresentFrame.
// Presenting zeroes both watchdog counters, so a loop that goes on pumping or waiting with no
// frame ends in Watchdog. Reset clears one test's state before the next, but registered hooks
// stay.
struct host::NativeWindow {
    virt::WindowState state;
};

namespace {

// Integer division gives 16666666 ns, and a blank of 833333 ns at the start of each period.
constexpr uint64_t kFramePeriod = 1000000000ull / host::kRefreshRate;
constexpr uint64_t kBlankLength = kFramePeriod / 20;

// A one-shot action: `when` is an absolute count since Reset, of frames if byFrame is set and of
// pumps otherwise.
struct Scripted {
    bool byFrame;
    uint64_t when;
    std::function<void()> action;
};

struct VirtualHost {
    std::atomic<uint64_t> now{0};
    std::vector<std::unique_ptr<host::NativeWindow>> windows;
    std::vector<Scripted> script;
    uint64_t polls = 0;
    uint64_t frames = 0;
    // 0 means no limit.
    uint64_t frameLimit = 0;
    uint64_t pumpsSincePresent = 0;
    uint64_t emptyWaits = 0;
    // Reset repeats this default and the next one, so change them in both places.
    uint64_t maxPumpsWithoutPresent = 20000000;
    uint64_t maxEmptyWaits = 200000;
    std::function<void(const char*)> watchdogHandler;
    virt::Frame lastFrame;
    std::vector<virt::MessageBoxRecord> boxes;
    bool runBoxes = false;
    std::vector<std::string> shellCalls;
    std::string executablePath;
    std::mutex failLock;  // failures, message boxes and shell calls
    std::map<std::string, int> failures;
    std::vector<void (*)()> resetHooks;
    std::vector<void (*)()> presentHooks;
};

// Made on first use and never deleted, so hooks can register during static initialisation and late
// calls at exit still find it.
VirtualHost& VirtualHostState() {
    static VirtualHost* v = new VirtualHost;
    return *v;
}

// Returns if a handler is set. Callers zero their counter first, so the loop then gets a full new
// allowance.
void Watchdog(const char* why) {
    VirtualHost& v = VirtualHostState();
    if (v.watchdogHandler) {
        v.watchdogHandler(why);
        return;
    }
    std::fprintf(stderr, "virtual host watchdog: %s\n", why);
    std::abort();
}

void RunDue() {
    VirtualHost& v = VirtualHostState();
    // Actions may add to the script, so take the due ones out first.
    std::vector<std::function<void()>> due;
    // Due actions leave the script before any runs, in the order they were added. One that an
    // action adds waits for the next pump, even if it is already due.
    for (auto it = v.script.begin(); it != v.script.end();) {
        bool ready = it->byFrame ? v.frames >= it->when : v.polls >= it->when;
        if (ready) {
            due.push_back(std::move(it->action));
            it = v.script.erase(it);
        } else {
            ++it;
        }
    }
    if (!due.empty()) v.emptyWaits = 0;
    for (auto& action : due) action();
}

}  // namespace

// ---------------------------------------------------------------- host.h

namespace host {

// Each read moves the clock on by 1000 ns, so a loop that spins until a deadline does reach it.
// The first read after Reset returns 1000.
uint64_t Nanoseconds() { return VirtualHostState().now.fetch_add(1000) + 1000; }

void SleepMilliseconds(uint32_t ms) {
    VirtualHostState().now.fetch_add(static_cast<uint64_t>(ms) * 1000000u);
    std::this_thread::yield();
}

void WaitForVerticalBlank() {
    VirtualHost& v = VirtualHostState();
    uint64_t t = v.now.load();
    // The next boundary is strictly later: from 16666666, itself a boundary, the clock goes to
    // 33333332. The new time is a multiple of the period, so InVerticalBlank is true right after.
    uint64_t next = (t / kFramePeriod + 1) * kFramePeriod;
    v.now.store(next);
}

// Reads the clock without moving it, unlike Nanoseconds; a loop on this needs another call to make
// time pass.
bool InVerticalBlank() { return (VirtualHostState().now.load() % kFramePeriod) < kBlankLength; }

NativeWindow* CreateNativeWindow(HWND hwnd, const WindowParams& params) {
    if (ForcedFailure("CreateNativeWindow")) return nullptr;
    auto w = std::make_unique<NativeWindow>();
    w->state.hwnd = hwnd;
    w->state.title = params.title ? params.title : "";
    w->state.x = params.x;
    w->state.y = params.y;
    w->state.width = params.width;
    w->state.height = params.height;
    w->state.popup = params.popup;
    w->state.visible = params.visible;
    NativeWindow* raw = w.get();
    // The vector owns the record through a pointer, so the raw pointer handed out stays valid when
    // the vector grows, until DestroyNativeWindow or Reset.
    VirtualHostState().windows.push_back(std::move(w));
    return raw;
}

void DestroyNativeWindow(NativeWindow* window) {
    auto& ws = VirtualHostState().windows;
    ws.erase(std::remove_if(ws.begin(), ws.end(), [&](const std::unique_ptr<NativeWindow>& w) { return w.get() == window; }),
             ws.end());
}

void ShowNativeWindow(NativeWindow* window, bool show, bool minimize) {
    if (!window) return;
    window->state.visible = show;
    window->state.minimized = minimize;
}

void SetNativeWindowTitle(NativeWindow* window, const char* title) {
    if (window) window->state.title = title ? title : "";
}

void SetNativeWindowIcon(NativeWindow* window, const uint32_t* argb, int width, int height) {
    if (!window) return;
    const bool some = argb && width > 0 && height > 0;
    window->state.iconWidth = some ? width : 0;
    window->state.iconHeight = some ? height : 0;
    // Without a usable picture the range is empty, which clears the earlier icon.
    window->state.icon.assign(argb, some ? argb + size_t(width) * height : argb);
}

void SetNativeWindowGeometry(NativeWindow* window, int x, int y, int width, int height, bool popup) {
    if (!window) return;
    window->state.x = x;
    window->state.y = y;
    window->state.width = width;
    window->state.height = height;
    window->state.popup = popup;
}

void SetNativeFullscreen(NativeWindow* window, bool fullscreen) {
    if (window) window->state.fullscreen = fullscreen;
}

// Full screen reports 0, 0 while state.x and state.y keep the windowed position. Both out pointers
// must be valid.
void GetNativeClientOrigin(NativeWindow* window, int* x, int* y) {
    *x = window ? (window->state.fullscreen ? 0 : window->state.x) : 0;
    *y = window ? (window->state.fullscreen ? 0 : window->state.y) : 0;
}

void PumpEvents() {
    VirtualHost& v = VirtualHostState();
    // Counted before RunDue, so an action set with AtPoll(1) runs in the first pump.
    ++v.polls;
    if (++v.pumpsSincePresent > v.maxPumpsWithoutPresent) {
        v.pumpsSincePresent = 0;
        Watchdog("a loop pumped events for too long without presenting a frame");
    }
    RunDue();
}

// Moves the clock by at most 1 ms: a time-out of 500 adds 1 ms and 0 adds nothing. It runs no
// scripted action; the caller has to pump for that.
void WaitForEvents(uint32_t timeoutMs) {
    VirtualHost& v = VirtualHostState();
    if (++v.emptyWaits > v.maxEmptyWaits) {
        v.emptyWaits = 0;
        Watchdog("a wait for messages never ended");
    }
    // Time moves on to the next scripted moment or the time-out.
    v.now.fetch_add(static_cast<uint64_t>(std::min<uint32_t>(timeoutMs, 1)) * 1000000u);
}

void PresentFrame(NativeWindow* window, const void* pixels, int width, int height, int pitch, int bitsPerPixel) {
    VirtualHost& v = VirtualHostState();
    virt::Frame& f = v.lastFrame;
    f.window = window ? window->state.hwnd : nullptr;
    f.width = width;
    f.height = height;
    f.pitch = pitch;
    f.bitsPerPixel = bitsPerPixel;
    if (pixels && height > 0 && pitch > 0) {
        const auto* p = static_cast<const uint8_t*>(pixels);
        // Copies whole rows with their padding, pitch x height bytes, so the caller may reuse its
        // buffer at once.
        f.pixels.assign(p, p + static_cast<size_t>(pitch) * static_cast<size_t>(height));
    } else {
        f.pixels.clear();
    }
    ++v.frames;
    v.pumpsSincePresent = 0;
    v.emptyWaits = 0;
    // Hooks run after the frame is stored and counted, so LastFrame and FramesPresented already
    // include it. A hook must not add a present hook, since growing the vector would break this
    // loop.
    for (auto hook : v.presentHooks) hook();
    // Asks again on each frame from the limit on, not just once.
    if (v.frameLimit && v.frames >= v.frameLimit) platform::HostCloseRequested(nullptr);
}

int ShowMessageBox(const char* caption, const char* text) {
    virt::MessageBoxRecord r;
    r.captionNull = caption == nullptr;
    r.caption = caption ? caption : "";
    r.text = text ? text : "";
    {
        // The lock ends before RunMessageBox: the box's own window goes through ForcedFailure,
        // which takes this same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(VirtualHostState().failLock);
        VirtualHostState().boxes.push_back(r);
    }
    if (!VirtualHostState().runBoxes) return IDOK;
    int result = platform::RunMessageBox(caption, text);
    return result < 0 ? IDOK : result;
}

// The shell may be asked from a thread of its own.
void OpenDocument(const char* hostPath) {
    std::lock_guard<std::mutex> lock(VirtualHostState().failLock);
    VirtualHostState().shellCalls.push_back(hostPath ? hostPath : "");
}

bool ExecutablePath(char* out, size_t size) {
    if (!out || size == 0) return false;
    const std::string& override = VirtualHostState().executablePath;
    if (!override.empty()) {
        // The terminator must fit too: a path of 9 characters needs a size of 10.
        if (override.size() >= size) return false;
        std::memcpy(out, override.c_str(), override.size() + 1);
        return true;
    }
    // readlink writes no terminator, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n <= 0) return false;
    out[n] = '\0';
    return true;
}

bool ForcedFailure(const char* call) {
    VirtualHost& v = VirtualHostState();
    std::lock_guard<std::mutex> lock(v.failLock);
    auto it = v.failures.find(call ? call : "");
    // A positive count is used up, 0 is spent and a negative one fails for good. After
    // FailCall(name, 2) two calls fail and the third succeeds.
    if (it == v.failures.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    return true;
}

}  // namespace host

// ---------------------------------------------------------------- virtual.h

namespace virt {

void Reset() {
    VirtualHost& v = VirtualHostState();
    // Runs while the native window records still exist, before the next line frees them.
    platform::ResetWindowState();
    v.windows.clear();
    v.now.store(0);
    v.script.clear();
    v.polls = v.frames = v.frameLimit = v.pumpsSincePresent = v.emptyWaits = 0;
    v.maxPumpsWithoutPresent = 20000000;
    v.maxEmptyWaits = 200000;
    v.watchdogHandler = nullptr;
    v.lastFrame = Frame{};
    v.boxes.clear();
    v.runBoxes = false;
    platform::ResetLostDisplay();
    v.executablePath.clear();
    {
        std::lock_guard<std::mutex> lock(v.failLock);
        v.failures.clear();
        v.shellCalls.clear();
    }
    // Last, so that hooks see the state already cleared.
    for (auto hook : v.resetHooks) hook();
}

void AddResetHook(void (*hook)()) {
    auto& hooks = VirtualHostState().resetHooks;
    // A hook registered twice still runs once.
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void AddPresentHook(void (*hook)()) {
    auto& hooks = VirtualHostState().presentHooks;
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

uint64_t Now() { return VirtualHostState().now.load(); }
void Advance(uint64_t nanoseconds) { VirtualHostState().now.fetch_add(nanoseconds); }

// If the frame count has already been reached, the action runs at the next pump.
void AtFrame(uint64_t frame, std::function<void()> action) {
    VirtualHostState().script.push_back(Scripted{true, frame, std::move(action)});
}

void AtPoll(uint64_t poll, std::function<void()> action) {
    VirtualHostState().script.push_back(Scripted{false, poll, std::move(action)});
}

uint64_t FramesPresented() { return VirtualHostState().frames; }
uint64_t Polls() { return VirtualHostState().polls; }

void RunMessageBoxes(bool run) { VirtualHostState().runBoxes = run; }
void LoseDisplay() { platform::HostDisplayLost(); }

void SetFocus(HWND hwnd, bool gained) { platform::HostFocusChanged(hwnd, gained); }
void RequestClose(HWND hwnd) { platform::HostCloseRequested(hwnd); }
void SetFrameLimit(uint64_t frames) { VirtualHostState().frameLimit = frames; }

// Outside the frame, or when no pixels were stored, the result is 0, the same as black.
uint32_t Frame::Rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0;
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    if (bitsPerPixel == 16) {
        uint16_t p;
        std::memcpy(&p, row + x * 2, 2);
        // The low bits stay zero instead of being filled: white 0xFFFF becomes 0xF8FCF8, not
        // 0xFFFFFF, so tests must compare with the shifted values.
        uint32_t r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
        return (r << 16) | (g << 8) | b;
    }
    uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    return p & 0xFFFFFFu;
}

// A reference to the live record, which the next present overwrites; copy it to compare two
// frames.
const Frame& LastFrame() { return VirtualHostState().lastFrame; }

// Returns copies, which stay as they are when windows later change or close.
std::vector<WindowState> Windows() {
    std::vector<WindowState> out;
    for (auto& w : VirtualHostState().windows) out.push_back(w->state);
    return out;
}

const std::vector<MessageBoxRecord>& MessageBoxes() { return VirtualHostState().boxes; }
// Copied under the lock, because OpenDocument may be adding from another thread.
std::vector<std::string> ShellCalls() {
    std::lock_guard<std::mutex> lock(VirtualHostState().failLock);
    return VirtualHostState().shellCalls;
}
void SetExecutablePath(const std::string& linuxPath) { VirtualHostState().executablePath = linuxPath; }

void FailCall(const std::string& call, int count) {
    VirtualHost& v = VirtualHostState();
    std::lock_guard<std::mutex> lock(v.failLock);
    v.failures[call] = count;
}

void SetWatchdog(uint64_t pumpsWithoutPresent, uint64_t emptyWaits) {
    VirtualHostState().maxPumpsWithoutPresent = pumpsWithoutPresent;
    VirtualHostState().maxEmptyWaits = emptyWaits;
}

void SetWatchdogHandler(std::function<void(const char*)> handler) { VirtualHostState().watchdogHandler = std::move(handler); }

}  // namespace virt
