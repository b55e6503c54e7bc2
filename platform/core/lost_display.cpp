// The program's handler for a lost display, and the host's report of it.

#include "platform/core/lost_display.h"

#include <atomic>

#include "platform/core/host_services.h"

namespace {

std::atomic<void (*)()> lostDisplayHandler{nullptr};
std::atomic<bool> lostDisplayReported{false};

}  // namespace

void SetLostDisplayHandler(void (*handler)()) { lostDisplayHandler.store(handler); }

namespace platform {

void HostDisplayLost() {
    if (lostDisplayReported.exchange(true)) return;
    if (void (*handler)() = lostDisplayHandler.load()) handler();
}

void ResetLostDisplay() {
    lostDisplayHandler.store(nullptr);
    lostDisplayReported.store(false);
}

}  // namespace platform
