// The desktop host's audio output: SDL2's audio device, 16-bit stereo, a
// device buffer of 512 frames (about 12 ms at 44.1 kHz) so that one pull
// moves the DirectSound cursors by far less than half of a stream buffer.

#include <SDL.h>

#include <mutex>

#include "platform/host/audio_host.h"

namespace {

constexpr int kPeriod = 512;

struct Output {
    std::mutex lock;
    SDL_AudioDeviceID device = 0;
    host::AudioPull pull = nullptr;
    void* user = nullptr;
};
Output& AudioOutput() {
    static Output* o = new Output;
    return *o;
}

void Callback(void*, Uint8* stream, int length) {
    Output& o = AudioOutput();
    // pull and user are set before the device starts and cleared only after
    // SDL has stopped calling back.
    o.pull(o.user, reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

namespace host {

bool OpenAudio(int wantedRate, AudioPull pull, void* user, AudioFormat* obtained) {
    if (!pull) return false;
    Output& o = AudioOutput();
    std::lock_guard<std::mutex> guard(o.lock);
    if (o.device) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = wantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kPeriod;
    want.callback = &Callback;
    SDL_AudioSpec have;
    SDL_zero(have);
    o.pull = pull;
    o.user = user;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        o.pull = nullptr;
        o.user = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    o.device = device;
    if (obtained) {
        obtained->rate = have.freq;
        obtained->period = have.samples;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CloseAudio() {
    Output& o = AudioOutput();
    std::lock_guard<std::mutex> guard(o.lock);
    if (!o.device) return;
    SDL_CloseAudioDevice(o.device);  // waits for a callback that is running
    o.device = 0;
    o.pull = nullptr;
    o.user = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace host
