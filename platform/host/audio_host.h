// The host's audio output under the layer's DirectSound: one device at a
// time, 16-bit signed stereo at a rate the host chooses near the one asked
// for, fed by a pull callback on the host's audio thread. The desktop host
// plays it through SDL2; the virtual host renders only when a test asks.
#pragma once

#include <cstdint>

namespace host {

// Fills `frames` interleaved stereo frames (2 x int16 each).
typedef void (*AudioPull)(void* user, int16_t* out, int frames);

struct AudioFormat {
    int rate = 0;    // frames per second the device runs at
    int period = 0;  // frames handed to one pull at most (<= 1024)
};

// Opens the output and starts pulling. False when there is no device (or
// one is open already). The callback may run before this returns.
bool OpenAudio(int wantedRate, AudioPull pull, void* user, AudioFormat* obtained);
// Stops pulling and closes the output; when it returns the callback is no
// longer running and will not run again.
void CloseAudio();

}  // namespace host
