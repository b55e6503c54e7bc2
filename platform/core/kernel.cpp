// Time, threads, events and waits of the Win32 layer, on std::thread with
// one lock and condition variable for every kernel object (waits on several
// objects then need nothing more).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/windows.h"
#include "platform/host/host.h"

// Implements events and threads that can be waited on behind Win32 handles, plus the clocks and a
// per-thread error code. A handle points at a KernelObject whose kind tells which derived record
// it is, so the calls check the kind before they cast. Once a record is shared, its signalled or
// finished state changes under KernelLock; SetEvent and a thread's end then notify KernelChanged,
// and sleeping waiters test their objects again through Signalled. CloseHandle frees the record,
// except while its thread still runs.
struct KernelObject {
    enum class Kind { Event, Thread };
    explicit KernelObject(Kind k) : kind(k) {}
    // CloseHandle deletes through the base pointer, so the destructor must be virtual for a
    // Thread's std::thread member to be destroyed.
    virtual ~KernelObject() = default;
    Kind kind;
};

namespace {

// Allocated once and not freed, so a detached thread that ends during program exit still finds a
// lock to take.
std::mutex& KernelLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}
std::condition_variable& KernelChanged() {
    static std::condition_variable* cv = new std::condition_variable;
    return *cv;
}

struct Event : KernelObject {
    Event() : KernelObject(Kind::Event) {}
    // True keeps the event signalled until ResetEvent; false lets one successful wait use the
    // signal up.
    bool manualReset = false;
    bool signalled = false;
};

struct Thread : KernelObject {
    Thread() : KernelObject(Kind::Thread) {}
    std::thread thread;
    bool finished = false;
    DWORD exitCode = 0;
    int priority = THREAD_PRIORITY_NORMAL;
};

thread_local DWORD lastError = 0;

// Signalled now? Consumes an auto-reset event when `consume` is true.
// Called with the kernel lock held.
bool Signalled(KernelObject* object, bool consume) {
    if (!object) return false;
    if (object->kind == KernelObject::Kind::Event) {
        auto* e = static_cast<Event*>(object);
        if (!e->signalled) return false;
        if (consume && !e->manualReset) e->signalled = false;
        return true;
    }
    // A finished thread stays signalled, so consuming it changes nothing and later waits succeed
    // too.
    return static_cast<Thread*>(object)->finished;
}

// Returns WAIT_OBJECT_0 plus the lowest signalled index for a wait on any object: if handles 1 and
// 2 of three are signalled, only 1 is consumed and the result is WAIT_OBJECT_0 + 1. A wait on all
// gives WAIT_OBJECT_0.
DWORD Wait(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || !handles) return WAIT_FAILED;
    for (DWORD i = 0; i < count; ++i)
        if (!handles[i] || handles[i] == INVALID_HANDLE_VALUE) return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(KernelLock());
    auto ready = [&]() -> int {
        if (waitAll) {
            // The first pass only tests. Consuming here would reset an auto-reset event even
            // though a later object is not ready; the lock held across both passes keeps the
            // answers valid.
            for (DWORD i = 0; i < count; ++i)
                if (!Signalled(handles[i], false)) return -1;
            for (DWORD i = 0; i < count; ++i) Signalled(handles[i], true);
            return 0;
        }
        for (DWORD i = 0; i < count; ++i)
            if (Signalled(handles[i], true)) return static_cast<int>(i);
        return -1;
    };
    // Tried before the timeout is looked at, so a timeout of 0 is a poll that can still succeed
    // and consume.
    int which = ready();
    if (which >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(which);
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
        // The wait releases the lock while asleep and runs ready() on each wake-up, so a signal
        // another waiter took first just sends this one back to sleep.
        KernelChanged().wait(lock, [&] { return (which = ready()) >= 0; });
        return WAIT_OBJECT_0 + static_cast<DWORD>(which);
    }
    // A fixed point on the steady clock, so wake-ups for unrelated objects do not lengthen the
    // timeout.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (KernelChanged().wait_until(lock, deadline, [&] { return (which = ready()) >= 0; }))
        return WAIT_OBJECT_0 + static_cast<DWORD>(which);
    return WAIT_TIMEOUT;
}

}  // namespace

// ---------------------------------------------------------------- time

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    if (host::ForcedFailure("QueryPerformanceFrequency")) {
        frequency->QuadPart = 0;
        return FALSE;
    }
    frequency->QuadPart = 1000000000;  // the counter counts nanoseconds
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart = static_cast<int64_t>(host::Nanoseconds());
    return TRUE;
}

// Wraps after 2^32 ms, about 49.7 days. Unsigned subtraction still gives the elapsed time: 5 -
// 4294967290 is 11.
DWORD timeGetTime() { return static_cast<DWORD>(host::Nanoseconds() / 1000000u); }

HRESULT DwmFlush() {
    host::WaitForVerticalBlank();
    return S_OK;
}

void Sleep(DWORD milliseconds) { host::SleepMilliseconds(milliseconds); }

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// ---------------------------------------------------------------- threads

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD,
                    LPDWORD threadId) {
    if (!start || host::ForcedFailure("CreateThread")) return nullptr;
    auto* t = new Thread;
    try {
        t->thread = std::thread([t, start, parameter] {
            DWORD code = start(parameter);
            // Taken only after start has returned, because the routine may itself call SetEvent or
            // wait, and the mutex is not recursive.
            std::lock_guard<std::mutex> lock(KernelLock());
            t->exitCode = code;
            t->finished = true;
            KernelChanged().notify_all();
        });
    } catch (...) {
        // std::thread throws when no thread can be started, so nothing else holds the record yet.
        delete t;
        return nullptr;
    }
    static std::atomic<DWORD> nextId{1};
    if (threadId) *threadId = nextId++;
    return t;
}

// Priorities are accepted and kept; raising one needs privileges on Linux,
// so they change nothing.
BOOL SetThreadPriority(HANDLE thread, int priority) {
    if (!thread || thread->kind != KernelObject::Kind::Thread) return FALSE;
    static_cast<Thread*>(thread)->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    if (!thread || thread->kind != KernelObject::Kind::Thread) return THREAD_PRIORITY_NORMAL;
    return static_cast<Thread*>(thread)->priority;
}

// A thread cannot be ended from outside on this platform; callers ask their
// threads to stop and wait for them.
BOOL TerminateThread(HANDLE, DWORD) { return FALSE; }

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    if (!thread || thread->kind != KernelObject::Kind::Thread || !exitCode) return FALSE;
    std::lock_guard<std::mutex> lock(KernelLock());
    auto* t = static_cast<Thread*>(thread);
    *exitCode = t->finished ? t->exitCode : 259u;  // STILL_ACTIVE
    return TRUE;
}

uintptr_t _beginthread(void (*start)(void*), unsigned, void* argument) {
    if (!start || host::ForcedFailure("_beginthread")) return static_cast<uintptr_t>(-1);
    try {
        std::thread([start, argument] { start(argument); }).detach();
    } catch (...) {
        return static_cast<uintptr_t>(-1);
    }
    // Reports success only. It is no KernelObject pointer, so it must not go to the waits or
    // CloseHandle.
    return 1;
}

// ---------------------------------------------------------------- events and waits

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
    if (host::ForcedFailure("CreateEvent")) return nullptr;
    // The name is not shared: each call makes an event of its own, so two
    // copies of the program (or two streams) never wake each other.
    auto* e = new Event;
    e->manualReset = manualReset != FALSE;
    e->signalled = initialState != FALSE;
    return e;
}

BOOL SetEvent(HANDLE event) {
    if (!event || event->kind != KernelObject::Kind::Event) return FALSE;
    std::lock_guard<std::mutex> lock(KernelLock());
    static_cast<Event*>(event)->signalled = true;
    // All waiters share one condition variable, so waking just one could reach a thread that waits
    // for something else.
    KernelChanged().notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    if (!event || event->kind != KernelObject::Kind::Event) return FALSE;
    std::lock_guard<std::mutex> lock(KernelLock());
    static_cast<Event*>(event)->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) { return Wait(1, &handle, FALSE, milliseconds); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    return Wait(count, handles, waitAll, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return FALSE;
    if (handle->kind == KernelObject::Kind::Thread) {
        auto* t = static_cast<Thread*>(handle);
        bool finished;
        {
            std::lock_guard<std::mutex> lock(KernelLock());
            finished = t->finished;
        }
        // Destroying a joinable std::thread ends the program, so the thread is joined or detached
        // before the delete below. Joining a finished one takes no real wait, since setting
        // finished is among its last steps.
        if (t->thread.joinable()) {
            if (finished || t->thread.get_id() == std::this_thread::get_id()) {
                if (t->thread.get_id() == std::this_thread::get_id()) t->thread.detach();
                else t->thread.join();
            } else {
                // The thread goes on to its end on its own; its record must
                // outlive it, so it is kept.
                t->thread.detach();
                return TRUE;
            }
        }
    }
    delete handle;
    return TRUE;
}
