// The software DirectSound against the virtual host's manual audio sink.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

// Drives the software device through its public interface and checks the rendered samples, the
// status and caps queries and the Win32 events it signals. Play cursors advance when a test calls
// virt::RenderAudio with a number of device frames, so an expectation can name an exact frame. The
// output is interleaved stereo: frame n has its left sample at out[2 * n] and its right one at
// out[2 * n + 1]. The fixture owns the device and a list of buffers, and releases the buffers
// first.
constexpr DWORD kEngineFlags =
    DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;

WAVEFORMATEX Pcm(int channels, int rate, int bits) { return MakePcmFormat(channels, rate, bits); }

class DirectSoundTest : public ::testing::Test {
protected:
    // The reset must come before the device is made, so that nothing set by an earlier test
    // reaches it. A failed assertion here skips the test body but still runs TearDown, which is
    // why TearDown checks device for null.
    void SetUp() override {
        virt::Reset();
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        for (auto* b : buffers) b->Release();
        if (device) device->Release();
        virt::RecordPlayed(false);
    }

    // Creates a buffer and fills it through one lock of its whole length. The reference goes into
    // the fixture's list, so callers must not release what they get back.
    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const std::vector<uint8_t>& bytes,
                             DWORD flags = kEngineFlags) {
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        // The descriptor wants a pointer to a non-const format, so the const parameter is copied
        // first.
        WAVEFORMATEX f = format;
        desc.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        if (!b) return nullptr;
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // With DSBLOCK_ENTIREBUFFER the byte count of 0 is ignored. A lock of the whole buffer
        // from offset 0 cannot wrap, so the second part stays null.
        EXPECT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        EXPECT_EQ(n1, bytes.size());
        EXPECT_EQ(p2, nullptr);
        std::memcpy(p1, bytes.data(), n1);
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        buffers.push_back(b);
        return b;
    }

    // A mono 16-bit buffer holding one value.
    IDirectSoundBuffer* Constant16(int16_t value, int frames, int rate = 44100, int channels = 1) {
        // Two bytes per sample, the same value in each channel: 300 mono frames give 600 bytes.
        std::vector<uint8_t> bytes(static_cast<size_t>(frames) * 2 * channels);
        for (size_t i = 0; i < bytes.size(); i += 2) std::memcpy(&bytes[i], &value, 2);
        return Make(Pcm(channels, rate, 16), bytes);
    }

    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};

TEST_F(DirectSoundTest, VolumeAndPanLaws) {
    // Volume and pan are hundredths of a decibel, and a gain is 10^(value / 2000), so -831 gives
    // about 0.384. A positive pan lowers the left side and a negative one the right. Both
    // attenuations add up: volume -267 with pan 1505 leaves the left at -1772 and the right at
    // -267.
    struct Case {
        LONG volume, pan;
        double left, right;  // expected gains
    } cases[] = {
        {0, 0, 1.0, 1.0},
        {-10000, 0, 0.0, 0.0},
        {-831, 0, std::pow(10.0, -831 / 2000.0), std::pow(10.0, -831 / 2000.0)},
        {-12, 0, std::pow(10.0, -12 / 2000.0), std::pow(10.0, -12 / 2000.0)},
        {0, 1505, std::pow(10.0, -1505 / 2000.0), 1.0},
        {0, -228, 1.0, std::pow(10.0, -228 / 2000.0)},
        {0, 10000, 0.0, 1.0},
        {0, -10000, 1.0, 0.0},
        {-267, 1505, std::pow(10.0, -1772 / 2000.0), std::pow(10.0, -267 / 2000.0)},
    };
    IDirectSoundBuffer* b = Constant16(16384, 2048);
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        // Applied at once to the playing buffer.
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        // 600 frames are 1200 samples; indexes 1000 and 1001 are the two sides of frame 500. The
        // buffer holds one constant value, so the cursor's place in the loop does not matter.
        auto out = virt::RenderAudio(600);
        EXPECT_NEAR(out[1000], 16384 * c.left, 1.0);
        EXPECT_NEAR(out[1001], 16384 * c.right, 1.0);
    }
    // One step past the upper limits, which are 0 for volume and 10000 for pan.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, SampleFormatsAndSaturatingSum) {
    // 8-bit is unsigned around 128; stereo keeps its channels; full-scale
    // sums saturate instead of wrapping.
    Make(Pcm(1, 44100, 8), std::vector<uint8_t>(1000, 192))->Play(0, 0, DSBPLAY_LOOPING);
    auto out = virt::RenderAudio(100);
    // (192 - 128) * 256 = 16384. Indexes 50 and 51 are both sides of frame 25, so a mono source
    // reaches each side at full level.
    EXPECT_EQ(out[50], 64 * 256);
    EXPECT_EQ(out[51], 64 * 256);
    // Stopped so that its samples are not added to the next part's output.
    buffers.back()->Stop();

    std::vector<uint8_t> stereo(4000);
    for (size_t i = 0; i < stereo.size(); i += 4) {
        int16_t l = 1000, r = -2000;
        std::memcpy(&stereo[i], &l, 2);
        std::memcpy(&stereo[i + 2], &r, 2);
    }
    Make(Pcm(2, 44100, 16), stereo)->Play(0, 0, DSBPLAY_LOOPING);
    out = virt::RenderAudio(100);
    EXPECT_EQ(out[50], 1000);
    EXPECT_EQ(out[51], -2000);
    buffers.back()->Stop();

    // 30000 + 30000 = 60000 must clamp to 32767; a 16-bit wrap would give -5536. One buffer is
    // mono and the other stereo, so the sum also crosses formats.
    IDirectSoundBuffer* up1 = Constant16(30000, 1000);
    IDirectSoundBuffer* up2 = Constant16(30000, 1000, 44100, 2);
    up1->Play(0, 0, DSBPLAY_LOOPING);
    up2->Play(0, 0, DSBPLAY_LOOPING);
    out = virt::RenderAudio(10);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    up1->Stop();
    up2->Stop();
    Constant16(-30000, 1000)->Play(0, 0, DSBPLAY_LOOPING);
    Constant16(-30000, 1000)->Play(0, 0, DSBPLAY_LOOPING);
    out = virt::RenderAudio(10);
    EXPECT_EQ(out[0], -32768);
}

TEST_F(DirectSoundTest, ResamplesToTheDeviceRate) {
    // A 22050 Hz ramp on a 44100 Hz device: every second output frame is a
    // source frame, the ones between are the midpoints.
    std::vector<uint8_t> bytes(2 * 100);
    // Source frame i holds i * 100, up to 9900, so an output value tells which source position it
    // came from.
    for (int i = 0; i < 100; ++i) {
        int16_t v = static_cast<int16_t>(i * 100);
        std::memcpy(&bytes[2 * i], &v, 2);
    }
    IDirectSoundBuffer* b = Make(Pcm(1, 22050, 16), bytes);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    auto out = virt::RenderAudio(250);
    // Output frame n reads source position n / 2: frame 20 is source frame 10, frame 21 is
    // position 10.5 and so 1050. Frame 199 falls at 99.5, where no following source frame exists.
    EXPECT_EQ(out[2 * 20], 1000);
    EXPECT_EQ(out[2 * 21], 1050);
    EXPECT_EQ(out[2 * 198], 9900);
    EXPECT_EQ(out[2 * 199], 9900);  // the last frame is held, not joined to the start
    EXPECT_EQ(out[2 * 200], 0);     // then the one-shot has ended
    // A start value GetStatus would not report, so the zero below proves that the call wrote it.
    DWORD status = 99;
    EXPECT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);

    // SetFrequency doubles the speed: now one source frame per output frame.
    ASSERT_EQ(b->SetFrequency(44100), DS_OK);
    // The one-shot ran to its end, so the cursor is set to the start explicitly before the second
    // play.
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    out = virt::RenderAudio(4);
    EXPECT_EQ(out[2 * 3], 300);
    // GetFrequency must then report the format's own rate, not the constant that was passed in.
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    DWORD frequency = 0;
    EXPECT_EQ(b->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(frequency, 22050u);
}

TEST_F(DirectSoundTest, StatusReportsOnlyPlayingAndLooping) {
    IDirectSoundBuffer* b = Constant16(100, 300);
    DWORD status = 99;
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    b->Play(0, 0, 0);
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    b->Play(0, 0, DSBPLAY_LOOPING);  // on a playing buffer: only the flag changes
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // 1000 frames run past the end of the 300-frame buffer three times; without the looping flag
    // it would have stopped.
    virt::RenderAudio(1000);
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    EXPECT_EQ(b->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 600u);
}

TEST_F(DirectSoundTest, NotificationsFireWhenTheCursorReachesTheirOffsets) {
    // The stream's layout: 32768 bytes of 16-bit stereo, offsets 0 and 16384.
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kEngineFlags | DSBCAPS_CTRLPOSITIONNOTIFY;
    // At 4 bytes a frame this is 8192 frames, with the middle offset reached after 4096.
    desc.dwBufferBytes = 32768;
    WAVEFORMATEX f = Pcm(2, 44100, 16);
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    // This buffer does not come from Make, so it is added by hand for TearDown to release.
    buffers.push_back(b);
    IDirectSoundNotify* notify = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), DS_OK);
    // Both events reset themselves when a wait succeeds. A later WAIT_TIMEOUT therefore means that
    // no further signal came.
    HANDLE start = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE middle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DSBPOSITIONNOTIFY positions[2] = {{0, start}, {16384, middle}};
    ASSERT_EQ(notify->SetNotificationPositions(2, positions), DS_OK);
    b->SetVolume(DSBVOLUME_MIN);  // silent buffers keep their cursor and notifications
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Positions can be set only while the buffer is stopped.
    EXPECT_EQ(notify->SetNotificationPositions(2, positions), DSERR_INVALIDCALL);

    // 4095 frames are 16380 bytes, one frame short of the middle offset, so the single frame after
    // it must trigger the event.
    virt::RenderAudio(4095);
    EXPECT_EQ(WaitForSingleObject(start, 0), WAIT_TIMEOUT);  // nothing at Play from 0
    EXPECT_EQ(WaitForSingleObject(middle, 0), WAIT_TIMEOUT);
    virt::RenderAudio(1);
    EXPECT_EQ(WaitForSingleObject(middle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(start, 0), WAIT_TIMEOUT);
    // The second half brings the cursor round to offset 0, which signals start and not middle.
    virt::RenderAudio(4096);
    EXPECT_EQ(WaitForSingleObject(start, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(middle, 0), WAIT_TIMEOUT);
    DWORD play = 1, write = 0;
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);

    // Once the last notify reference goes, the buffer signals nothing more.
    b->Stop();
    notify->Release();
    b->Play(0, 0, DSBPLAY_LOOPING);
    // A full loop of 8192 frames would pass both offsets if they were still active.
    virt::RenderAudio(8192);
    EXPECT_EQ(WaitForSingleObject(start, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(middle, 0), WAIT_TIMEOUT);
    CloseHandle(start);
    CloseHandle(middle);

    // A buffer without the notify flag has no notify interface.
    IDirectSoundBuffer* plain = Constant16(0, 100);
    // Any non-null value will do: the call must clear the pointer when it refuses the interface.
    void* none = &none;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, &none), DSERR_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DirectSoundTest, RefusesWhatDirectSoundRefuses) {
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        DWORD bytes;
        bool nullFormat;
        HRESULT expected;
    };
    WAVEFORMATEX good = Pcm(2, 44100, 16);
    WAVEFORMATEX floatTag = good;
    floatTag.wFormatTag = 3;
    WAVEFORMATEX badAlign = good;
    // 16-bit stereo needs a block of 4 bytes.
    badAlign.nBlockAlign = 2;
    // The pairs sit around the limits: 4 bytes pass and 3 do not, and 0x10000000 is one above
    // DirectSound's largest size. The 1200-byte rows hold whole frames, 100 of six channels or 200
    // of 24-bit stereo, so the format alone causes the refusal.
    Case cases[] = {
        {"good", good, 1000, false, DS_OK},
        {"8-bit mono 11025", Pcm(1, 11025, 8), 4, false, DS_OK},
        {"null format", good, 1000, true, DSERR_INVALIDPARAM},
        {"not PCM", floatTag, 1000, false, DSERR_BADFORMAT},
        {"six channels", Pcm(6, 44100, 16), 1200, false, DSERR_BADFORMAT},
        {"24 bits", Pcm(2, 44100, 24), 1200, false, DSERR_BADFORMAT},
        {"rate 50", Pcm(1, 50, 16), 1000, false, DSERR_BADFORMAT},
        {"rate 200001", Pcm(1, 200001, 16), 1000, false, DSERR_BADFORMAT},
        {"block align", badAlign, 1000, false, DSERR_BADFORMAT},
        {"3 bytes", Pcm(1, 22050, 8), 3, false, DSERR_INVALIDPARAM},
        {"too long", good, 0x10000000u, false, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = kEngineFlags;
        desc.dwBufferBytes = c.bytes;
        WAVEFORMATEX f = c.format;
        desc.lpwfxFormat = c.nullFormat ? nullptr : &f;
        // Starts non-null so that the null check below proves a failed create cleared it.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(&desc);
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), c.expected);
        if (c.expected == DS_OK) {
            ASSERT_NE(b, nullptr);
            b->Release();
        } else {
            EXPECT_EQ(b, nullptr);
        }
    }
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    DSCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(device->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwFlags & DSCAPS_EMULDRIVER, 0u);
}

TEST_F(DirectSoundTest, WithoutAnOutputThereIsNoDevice) {
    IDirectSound* second = nullptr;
    // Only one device can exist at a time, so a second create fails while the fixture's is open.
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
    device->Release();
    // Cleared so that TearDown does not release the device again if an assertion below ends the
    // test.
    device = nullptr;
    EXPECT_FALSE(virt::AudioOpen());
    virt::SetAudioAvailable(false);
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(second, nullptr);
    virt::SetAudioAvailable(true);
    ASSERT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DS_OK);
    EXPECT_TRUE(virt::AudioOpen());
    // Handed to the fixture, whose TearDown releases it.
    device = second;
}

TEST_F(DirectSoundTest, LockHandsOutACopyThatUnlockCommits) {
    IDirectSoundBuffer* b = Constant16(500, 100);
    b->Play(0, 0, DSBPLAY_LOOPING);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A region that wraps comes in two parts.
    ASSERT_EQ(b->Lock(160, 80, &p1, &n1, &p2, &n2, 0), DS_OK);
    // The buffer is 200 bytes: 160 to 199 make the first part and 0 to 39 the second.
    EXPECT_EQ(n1, 40u);
    EXPECT_EQ(n2, 40u);
    ASSERT_NE(p2, nullptr);
    int16_t v;
    std::memcpy(&v, p1, 2);
    EXPECT_EQ(v, 500);
    std::memset(p1, 0, n1);
    std::memset(p2, 0, n2);
    EXPECT_EQ(virt::RenderAudio(1)[0], 500);  // not yet committed
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    // The single frame rendered above moved the cursor, so it goes back to 0 to make output frames
    // match buffer frames.
    b->SetCurrentPosition(0);
    auto out = virt::RenderAudio(100);
    // Frame 10 is byte 20, in the second part; frame 30 is byte 60, outside the lock; frame 90 is
    // byte 180, in the first part.
    EXPECT_EQ(out[2 * 10], 0);
    EXPECT_EQ(out[2 * 30], 500);
    EXPECT_EQ(out[2 * 90], 0);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DSERR_INVALIDPARAM);  // nothing locked
}

}  // namespace
