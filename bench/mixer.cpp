// The DirectSound mixer's cost for the game's load: six looping sounds at
// -10000 mB that play all game long, nine one-shots sounding at once and
// the music stream, mixed into the 44.1 kHz output one device period at a
// time. core_share = time spent mixing / duration of the audio mixed
// (goal: under 0.01, 1 % of one core).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

constexpr int kPeriod = 512;
constexpr int kRate = 44100;

struct Load {
    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
    HANDLE events[2] = {nullptr, nullptr};
    IDirectSoundNotify* notify = nullptr;

    IDirectSoundBuffer* Add(int channels, int rate, int frames, LONG volume, DWORD extraFlags = 0) {
        WAVEFORMATEX f = MakePcmFormat(channels, rate, 16);
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY |
                       DSBCAPS_LOCSOFTWARE | extraFlags;
        desc.dwBufferBytes = static_cast<DWORD>(frames * f.nBlockAlign);
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        if (FAILED(device->CreateSoundBuffer(&desc, &b, nullptr))) return nullptr;
        void *p1, *p2;
        DWORD n1, n2;
        b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
        auto* s = static_cast<int16_t*>(p1);
        for (DWORD i = 0; i < n1 / 2; ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.031));
        b->Unlock(p1, n1, p2, n2);
        b->SetVolume(volume);
        b->SetPan(0);
        buffers.push_back(b);
        return b;
    }

    explicit Load(bool audible) {
        virt::Reset();
        virt::SetAudioPeriod(kPeriod);
        DirectSoundCreate(nullptr, &device, nullptr);
        device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
        // The six endless loops, silent until the game raises them.
        for (int i = 0; i < 6; ++i) Add(1, 22050, 22050 + 1000 * i, DSBVOLUME_MIN)->Play(0, 0, DSBPLAY_LOOPING);
        if (!audible) return;
        // Nine one-shots of mixed rates and layouts, sounding together.
        for (int i = 0; i < 9; ++i)
            Add(i % 3 == 0 ? 2 : 1, i % 2 ? 22050 : 44100, 44100, -427 - 100 * i)->Play(0, 0, DSBPLAY_LOOPING);
        // The music stream with its two notifications.
        IDirectSoundBuffer* stream = Add(2, 44100, 32768 / 4, -12, DSBCAPS_CTRLPOSITIONNOTIFY);
        stream->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
        events[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        events[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        DSBPOSITIONNOTIFY positions[2] = {{0, events[0]}, {16384, events[1]}};
        notify->SetNotificationPositions(2, positions);
        stream->Play(0, 0, DSBPLAY_LOOPING);
    }
    ~Load() {
        if (notify) notify->Release();
        for (auto* b : buffers) b->Release();
        for (HANDLE e : events)
            if (e) CloseHandle(e);
        device->Release();
    }
};

void Mix(benchmark::State& state, bool audible) {
    Load load(audible);
    std::vector<int16_t> out(2 * kPeriod);
    for (auto _ : state) {
        virt::RenderAudioInto(out.data(), kPeriod);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] =
        benchmark::Counter(static_cast<double>(kPeriod) / kRate,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GameLoad(benchmark::State& state) { Mix(state, true); }
void SilentLoops(benchmark::State& state) { Mix(state, false); }

}  // namespace

BENCHMARK(GameLoad)->Name("Mixer/GameLoad");
BENCHMARK(SilentLoops)->Name("Mixer/SilentLoops");
