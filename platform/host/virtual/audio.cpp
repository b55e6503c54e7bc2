// The virtual host's audio output: a sink that mixes only when a test
// renders (see audio_control.h).

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/host/audio_host.h"
#include "platform/host/host.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

// Stands in for a sound device with one process-wide output: samples are pulled from the callback
// given to OpenAudio only when RenderAudioInto runs, called by a test or by the present hook.
// OpenAudio copies the rate and period chosen by the test into the open values, so later changes
// reach only the next open. One mutex guards the whole state and stays held while the callback
// runs, so a callback must not call back into these functions.
struct Sink {
    std::mutex lock;
    bool available = true;
    int rate = 44100;
    int period = 512;
    bool open = false;
    int openRate = 0;
    int openPeriod = 0;
    host::AudioPull pull = nullptr;
    void* user = nullptr;
    bool perFrame = false;
    uint64_t pacedPresents = 0;  // presents since the frame-paced mode began
};
Sink& AudioSink() {
    static Sink* s = new Sink;
    return *s;
}

// Restores the settings but leaves an open output open, with its callback and the rate and period
// it opened with.
void ResetAudio() {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().available = true;
    AudioSink().rate = 44100;
    AudioSink().period = 512;
    AudioSink().perFrame = false;
    AudioSink().pacedPresents = 0;
}

// One present's share of audio: the k-th present mixes up to
// floor(k * rate / 60), so no remainder is lost at rates 60 does not divide.
void MixPresentedFrame() {
    // The count is worked out under the lock, which is released before mixing because
    // RenderAudioInto takes the same non-recursive mutex.
    int frames = 0;
    {
        Sink& s = AudioSink();
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.perFrame || !s.open) return;
        const uint64_t rate = static_cast<uint64_t>(s.openRate);
        // The share is the difference of two running floors. At 11025 Hz the first four presents
        // mix 183, 184, 184 and 184 frames, 735 in all.
        const uint64_t before = s.pacedPresents * rate / host::kRefreshRate;
        ++s.pacedPresents;
        frames = static_cast<int>(s.pacedPresents * rate / host::kRefreshRate - before);
    }
    std::vector<int16_t> scratch(2 * static_cast<size_t>(frames));
    virt::RenderAudioInto(scratch.data(), frames);
}

// The constructor runs during static initialisation, so both hooks are in place before main
// starts.
struct RegisterHooks {
    RegisterHooks() {
        virt::AddResetHook(&ResetAudio);
        virt::AddPresentHook(&MixPresentedFrame);
    }
} registerHooks;

}  // namespace

namespace host {

bool OpenAudio(int wantedRate, AudioPull pull, void* user, AudioFormat* obtained) {
    (void)wantedRate;
    // A null callback is refused before the forced failure is asked, so it does not use up one of
    // its counts.
    if (!pull || ForcedFailure("Audio.Open")) return false;
    Sink& s = AudioSink();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.available || s.open) return false;
    s.open = true;
    s.openRate = s.rate;
    s.openPeriod = s.period;
    s.pull = pull;
    s.user = user;
    if (obtained) {
        obtained->rate = s.openRate;
        obtained->period = s.openPeriod;
    }
    return true;
}

void CloseAudio() {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().open = false;
    AudioSink().pull = nullptr;
    AudioSink().user = nullptr;
    AudioSink().openRate = 0;
}

}  // namespace host

namespace virt {

void SetAudioAvailable(bool available) {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().available = available;
}

void SetAudioRate(int rate) {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().rate = rate > 0 ? rate : 44100;
}

void SetAudioPeriod(int frames) {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().period = std::clamp(frames, 1, 1024);
}

void SetAudioPerFrame(bool on) {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    AudioSink().perFrame = on;
    AudioSink().pacedPresents = 0;
}

bool AudioPerFrame() {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    return AudioSink().perFrame;
}

bool AudioOpen() {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    return AudioSink().open;
}

int AudioRate() {
    std::lock_guard<std::mutex> guard(AudioSink().lock);
    return AudioSink().open ? AudioSink().openRate : 0;
}

void RenderAudioInto(int16_t* out, int frames) {
    // The sink's lock is held across the pull, so the output cannot close
    // under a mix step (CloseAudio waits for it, as SDL's close does).
    Sink& s = AudioSink();
    std::lock_guard<std::mutex> guard(s.lock);
    while (frames > 0) {
        // No pull exceeds the open period: 1000 frames at a period of 512 become pulls of 512 and
        // 488. A closed output fills everything with zeros in one step.
        int n = std::min(frames, s.open ? s.openPeriod : frames);
        if (s.open && s.pull) s.pull(s.user, out, n);
        else std::fill(out, out + 2 * n, static_cast<int16_t>(0));
        out += 2 * n;
        frames -= n;
    }
}

std::vector<int16_t> RenderAudio(int frames) {
    // A negative count becomes zero first; cast to size_t it would ask for a huge vector.
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    RenderAudioInto(out.data(), std::max(frames, 0));
    return out;
}

}  // namespace virt
