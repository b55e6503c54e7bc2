// The DirectSound mixer's own calls: the pull that feeds the host's output
// (handed to host::OpenAudio as a callback) and whether a device exists.
// The view of the live buffers for tests is platform/dsound/buffer_views.h.
#pragma once

#include <cstdint>

#include "platform/dsound/buffer_views.h"
#include "platform/dsound/dsound.h"

namespace dsound {

// True while a device (DirectSoundCreate without the last Release) exists.
bool DeviceExists();

// Mixes `frames` stereo frames of the device `user` into out (the host's
// pull callback).
void Pull(void* user, int16_t* out, int frames);

}  // namespace dsound
