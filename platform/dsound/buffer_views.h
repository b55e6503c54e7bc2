// A view of the software DirectSound's live buffers for tests (the virtual
// host's audio controls hand it on): each buffer's state and contents, the
// bytes its play cursor passed over, and the count of committed Unlocks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dsound/dsound.h"

namespace dsound {

// A copy of one live buffer's state.
struct BufferView {
    const void* id = nullptr;  // the IDirectSoundBuffer, for identity only
    DWORD flags = 0;
    DWORD bytes = 0;
    WAVEFORMATEX format{};
    LONG volume = 0, pan = 0;
    DWORD frequency = 0;
    DWORD status = 0;    // as GetStatus reports it
    DWORD position = 0;  // play cursor, bytes
    uint64_t plays = 0;  // Play calls so far
    std::vector<uint8_t> contents;
    // The bytes the play cursor passed over since recording was turned on
    // (before volume, pan and resampling), in play order.
    std::vector<uint8_t> played;
};

// Every live buffer of every device, oldest first.
std::vector<BufferView> Buffers();
// Turns on (or off, and forgets) the recording of played bytes for every
// buffer, present and future.
void RecordPlayed(bool on);

// Unlock calls committed so far, by every buffer.
uint64_t UnlockCount();
// Waits until UnlockCount() >= count; false on time-out.
bool WaitForUnlockCount(uint64_t count, uint32_t timeoutMs);

}  // namespace dsound
