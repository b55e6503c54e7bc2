// Test controls of the virtual host's audio output. Nothing plays by
// itself: a test renders the mix by hand, which moves every playing
// buffer's cursor and fires its notifications, one device period (at most
// 1024 frames) per mix step, as the real output's callback does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dsound/buffer_views.h"

namespace virt {

// With false, the next opens of the audio output fail (a machine without
// sound). Reset makes it available again.
void SetAudioAvailable(bool available);
// The rate the output opens at (default 44100) and the frames of one mix
// step (default 512, limited to 1..1024). Used by the next open.
void SetAudioRate(int rate);
void SetAudioPeriod(int frames);
// True while the output is open.
bool AudioOpen();
// The rate of the open output (0 when closed).
int AudioRate();
// Mixes `frames` stereo frames and returns them interleaved (left, right).
// Without an open output it returns silence.
std::vector<int16_t> RenderAudio(int frames);
// The same into a caller's array of 2 x frames samples.
void RenderAudioInto(int16_t* out, int frames);

// Frame-paced audio: with true, every presented frame (a DirectDraw flip or
// blit to the primary, an OpenGL swap) mixes exactly one frame's worth of
// audio, 1/60 s at the open output's rate, right after the frame is
// recorded. At rates that 60 does not divide, the frames carry the
// remainder (22050 Hz mixes 367, 368, 367, ...), so k presents always mix
// floor(k * rate / 60) frames in all. A sample of n frames at the output
// rate thus ends after ceil(n * 60 / rate) presents, the same on every
// run; game tests switch it on once after virt::Reset, which turns it off.
// The count restarts whenever the mode is switched on.
void SetAudioPerFrame(bool on);
bool AudioPerFrame();

// The view of the live buffers (platform/dsound/buffer_views.h).
using dsound::BufferView;
using dsound::Buffers;
using dsound::RecordPlayed;
using dsound::UnlockCount;
using dsound::WaitForUnlockCount;

}  // namespace virt
