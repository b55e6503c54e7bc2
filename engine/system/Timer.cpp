#include "engine/system/Timer.h"

#include "platform/core/windows.h"

namespace {
int64_t counterFrequency = 0;
int counterPresent = 0;
}  // namespace

void InitTimer() {
    LARGE_INTEGER frequency;
    frequency.QuadPart = 0;
    counterPresent = QueryPerformanceFrequency(&frequency);
    counterFrequency = frequency.QuadPart;
}

uint32_t GetMilliseconds() {
    if (counterPresent && counterFrequency > 0) {
        LARGE_INTEGER counter;
        counter.QuadPart = 0;
        QueryPerformanceCounter(&counter);
        // counter x 1000 / frequency, split so that counter x 1000 cannot
        // overflow: whole seconds, then the ticks left over.
        const uint64_t ticks = static_cast<uint64_t>(counter.QuadPart);
        const uint64_t frequency = static_cast<uint64_t>(counterFrequency);
        const uint64_t ms = (ticks / frequency) * 1000u + (ticks % frequency) * 1000u / frequency;
        return static_cast<uint32_t>(ms);
    }
    return timeGetTime();
}
