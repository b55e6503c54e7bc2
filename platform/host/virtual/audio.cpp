// The virtual host's audio output: a sink that mixes only when a test
// renders (see audio_control.h).

#include <algorithm>
#include <mutex>

#include "platform/host/audio_host.h"
#include "platform/host/host.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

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
};
Sink& S() {
    static Sink* s = new Sink;
    return *s;
}

void ResetAudio() {
    std::lock_guard<std::mutex> guard(S().lock);
    S().available = true;
    S().rate = 44100;
    S().period = 512;
}

struct RegisterReset {
    RegisterReset() { virt::AddResetHook(&ResetAudio); }
} registerReset;

}  // namespace

namespace host {

bool OpenAudio(int wantedRate, AudioPull pull, void* user, AudioFormat* obtained) {
    (void)wantedRate;
    if (!pull || ForcedFailure("Audio.Open")) return false;
    Sink& s = S();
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
    std::lock_guard<std::mutex> guard(S().lock);
    S().open = false;
    S().pull = nullptr;
    S().user = nullptr;
    S().openRate = 0;
}

}  // namespace host

namespace virt {

void SetAudioAvailable(bool available) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().available = available;
}

void SetAudioRate(int rate) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().rate = rate > 0 ? rate : 44100;
}

void SetAudioPeriod(int frames) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().period = std::clamp(frames, 1, 1024);
}

bool AudioOpen() {
    std::lock_guard<std::mutex> guard(S().lock);
    return S().open;
}

int AudioRate() {
    std::lock_guard<std::mutex> guard(S().lock);
    return S().open ? S().openRate : 0;
}

void RenderAudioInto(int16_t* out, int frames) {
    // The sink's lock is held across the pull, so the output cannot close
    // under a mix step (CloseAudio waits for it, as SDL's close does).
    Sink& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    while (frames > 0) {
        int n = std::min(frames, s.open ? s.openPeriod : frames);
        if (s.open && s.pull) s.pull(s.user, out, n);
        else std::fill(out, out + 2 * n, static_cast<int16_t>(0));
        out += 2 * n;
        frames -= n;
    }
}

std::vector<int16_t> RenderAudio(int frames) {
    std::vector<int16_t> out(2 * static_cast<size_t>(std::max(frames, 0)));
    RenderAudioInto(out.data(), std::max(frames, 0));
    return out;
}

}  // namespace virt
