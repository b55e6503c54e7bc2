// Streamed music with its real thread, against the manual sink: the test
// renders one half of the stream buffer at a time and waits (with a
// deadline) for the thread's refill before rendering on.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/sound/QorSound.h"
#include "platform/dsound/dsound.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_folder.h"

namespace {

using qortest::Bytes;

constexpr uint32_t kDeadlineMs = 5000;

// The threads of the process now. ThreadSanitizer starts a helper thread of
// its own at the first thread a program makes, so one thread is made and
// joined first: the helper, if any, is then counted before and after alike.
size_t ThreadsOfProcess() {
    static const bool warmed = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmed;
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Waits until the condition holds, at most the deadline.
template <typename F>
bool Eventually(F condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qortest::CanEncodeOgg()) GTEST_SKIP() << "no Ogg Vorbis encoder";
        virt::Reset();
        QorSound::SetMasterVolumes(100, 100);
        virt::RecordPlayed(true);
    }
    void TearDown() override {
        virt::RecordPlayed(false);
        QorSound::SetMasterVolumes(100, 100);
    }

    std::string Track(const std::string& name, int frames, int channels, int rate) {
        return folder.Write(name, qortest::EncodeOgg(qortest::Tone(frames, channels, 147, 12000), channels, rate));
    }

    static virt::BufferView StreamBuffer() {
        for (auto& b : virt::Buffers())
            if (b.flags & DSBCAPS_CTRLPOSITIONNOTIFY) return b;
        return {};
    }

    // Renders one half's worth of device frames, which passes exactly one
    // notification, then waits for the refill it asks for.
    void RenderHalf(int channels, int rate, uint64_t* unlocks) {
        int frames = kStreamHalfBytes / (2 * channels);
        int64_t device = virt::AudioRate();
        int deviceFrames = static_cast<int>((static_cast<int64_t>(frames) * device + rate - 1) / rate);
        virt::RenderAudio(deviceFrames);
        ++*unlocks;
        ASSERT_TRUE(virt::WaitForUnlockCount(*unlocks, kDeadlineMs)) << "no refill";
    }

    // What the halves hold, one after the other, for a looping track: the
    // decode in half-sized pieces; the half where the track ends is padded
    // with silence and the next half starts the track again.
    static Bytes LoopedHalves(const Bytes& track, int halves) {
        Bytes out;
        size_t at = 0;
        for (int h = 0; h < halves; ++h) {
            Bytes half(kStreamHalfBytes, 0);
            size_t n = std::min<size_t>(kStreamHalfBytes, track.size() - at);
            std::memcpy(half.data(), track.data() + at, n);
            at += n;
            // A half with room left met the end: the next starts the track again.
            if (n < static_cast<size_t>(kStreamHalfBytes)) at = 0;
            out.insert(out.end(), half.begin(), half.end());
        }
        return out;
    }

    qortest::TempFolder folder;
};

TEST_F(StreamTest, StartsWithSilenceThenPlaysTheDecodeExactly) {
    struct Case {
        int channels, rate, frames, deviceRate;
    } cases[] = {{2, 44100, 20000, 44100}, {1, 22050, 9000, 44100}, {2, 44100, 1000, 44100}, {2, 44100, 20000, 48000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rate << " Hz, " << c.frames
                                        << " frames, device at " << c.deviceRate << " Hz");
        virt::SetAudioRate(c.deviceRate);
        std::string path = Track("track.ogg", c.frames, c.channels, c.rate);
        Bytes reference = qortest::DecodeOgg(path);
        ASSERT_FALSE(reference.empty());
        QorSound music;
        ASSERT_TRUE(music.LoadStream(path.c_str()));
        music.SetSoundVolume(100);
        music.PlayStream(true);
        EXPECT_TRUE(music.IsSoundPlaying());
        uint64_t unlocks = virt::UnlockCount();
        const int halves = 8;
        for (int h = 0; h < halves + 2; ++h) RenderHalf(c.channels, c.rate, &unlocks);
        virt::BufferView stream = StreamBuffer();
        EXPECT_EQ(stream.format.nChannels, c.channels);
        EXPECT_EQ(stream.format.nSamplesPerSec, static_cast<DWORD>(c.rate));
        EXPECT_EQ(stream.status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
        ASSERT_GE(stream.played.size(), static_cast<size_t>(kStreamBufferBytes * 5));
        Bytes expected(kStreamBufferBytes, 0);
        Bytes halvesPlayed = LoopedHalves(reference, halves);
        expected.insert(expected.end(), halvesPlayed.begin(), halvesPlayed.end());
        Bytes played(stream.played.begin(), stream.played.begin() + std::min(stream.played.size(), expected.size()));
        ASSERT_EQ(played.size(), expected.size());
        EXPECT_TRUE(played == expected);
        // The stream buffer's volume: volume 100 at music master 100.
        EXPECT_EQ(stream.volume, -12);
    }
}

TEST_F(StreamTest, ATrackThatDoesNotLoopStopsAtItsEnd) {
    std::string path = Track("once.ogg", 10000, 2, 44100);  // under three halves
    QorSound music;
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.PlayStream(false);
    uint64_t unlocks = virt::UnlockCount();
    for (int h = 0; h < 3 && music.IsSoundPlaying(); ++h) RenderHalf(2, 44100, &unlocks);
    EXPECT_TRUE(Eventually([&] { return !music.IsSoundPlaying(); }));
    EXPECT_EQ(StreamBuffer().status, 0u);
    EXPECT_TRUE(Eventually([] { return StreamBuffer().contents == Bytes(kStreamBufferBytes, 0); }));
    // A new PlayStream starts it again from the beginning.
    music.PlayStream(false);
    EXPECT_TRUE(music.IsSoundPlaying());
}

TEST_F(StreamTest, TheMusicMasterReachesThePlayingTrack) {
    std::string path = Track("master.ogg", 20000, 2, 44100);
    QorSound::SetMasterVolumes(70, 100);
    QorSound music;
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetSoundVolume(100);
    music.PlayStream(true);
    EXPECT_EQ(StreamBuffer().volume, -427);
    QorSound::SetMasterVolumes(-1, 40);  // effects only
    QorSound::SetMasterVolumes(50, -1);
    EXPECT_TRUE(Eventually([] { return StreamBuffer().volume == -831; }));
    // The thread applies the master but keeps the object's own volume.
    music.SetSoundVolume(80);
    EXPECT_EQ(StreamBuffer().volume, -1098);
    QorSound::SetMasterVolumes(100, -1);
    EXPECT_TRUE(Eventually([] { return StreamBuffer().volume == -267; }));
}

TEST_F(StreamTest, OneThreadPerStreamAndNoneAfterwards) {
    std::string path = Track("threads.ogg", 20000, 2, 44100);
    size_t before = ThreadsOfProcess();
    auto music = std::make_unique<QorSound>();
    ASSERT_TRUE(music->LoadStream(path.c_str()));
    music->PlayStream(true);
    music->PlayStream(true);
    EXPECT_TRUE(Eventually([&] { return ThreadsOfProcess() == before + 1; }));
    uint64_t unlocks = virt::UnlockCount();
    RenderHalf(2, 44100, &unlocks);
    // Loading again ends the thread; deleting a playing track joins it.
    ASSERT_TRUE(music->LoadStream(path.c_str()));
    EXPECT_TRUE(Eventually([&] { return ThreadsOfProcess() == before; }));
    music->PlayStream(true);
    EXPECT_EQ(ThreadsOfProcess(), before + 1);
    music.reset();
    EXPECT_TRUE(Eventually([&] { return ThreadsOfProcess() == before; }));
    EXPECT_TRUE(virt::Buffers().empty());

    // Two streams at once, each with its own events.
    QorSound a, b;
    ASSERT_TRUE(a.LoadStream(path.c_str()));
    ASSERT_TRUE(b.LoadStream(path.c_str()));
    a.PlayStream(true);
    b.PlayStream(true);
    EXPECT_EQ(ThreadsOfProcess(), before + 2);
    unlocks = virt::UnlockCount();
    virt::RenderAudio(kStreamHalfBytes / 4);
    EXPECT_TRUE(virt::WaitForUnlockCount(unlocks + 2, kDeadlineMs));
}

TEST_F(StreamTest, AFileWithoutOggShowsTheMessageOncePerCall) {
    std::string notOgg = folder.Write("fake.ogg", qortest::Text("RIFF but not Ogg at all, just text"));
    QorSound music;
    EXPECT_FALSE(music.LoadStream(notOgg.c_str()));
    EXPECT_FALSE(music.LoadStream(notOgg.c_str()));
    ASSERT_EQ(virt::MessageBoxes().size(), 2u);
    for (const auto& box : virt::MessageBoxes()) {
        EXPECT_EQ(box.text, "error could not detect ogg file");
        EXPECT_EQ(box.caption, "error");
    }
    music.PlayStream(true);  // nothing to play
    EXPECT_FALSE(music.IsSoundPlaying());
    EXPECT_FALSE(music.LoadStream(folder.Path("missing.ogg").c_str()));
    std::string empty = folder.Write("empty.ogg", qortest::Bytes{});
    EXPECT_FALSE(music.LoadStream(empty.c_str()));
    EXPECT_EQ(virt::MessageBoxes().size(), 2u);  // no message for a missing or empty file
}

TEST_F(StreamTest, ADecodingErrorSilencesItsHalfAndTheLoopStartsAgain) {
    Bytes image = qortest::EncodeOgg(qortest::Tone(400000, 2, 147, 12000), 2, 44100);
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= image.size(); ++i)
        if (std::memcmp(&image[i], "OggS", 4) == 0) pages.push_back(i);
    ASSERT_GE(pages.size(), 6u);
    // A damaged early audio page: the decoder reports a hole there.
    image[pages[4] - 1] ^= 0xFF;
    std::string path = folder.Write("hole.ogg", image);
    Bytes beforeHole = qortest::DecodeOgg(path);
    ASSERT_FALSE(beforeHole.empty());
    ASSERT_LT(beforeHole.size(), 1600000u);  // the hole comes before the end

    QorSound music;
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    music.SetSoundVolume(100);
    music.PlayStream(true);
    uint64_t unlocks = virt::UnlockCount();
    const int halves = static_cast<int>(beforeHole.size() / kStreamHalfBytes) + 3;
    for (int h = 0; h < halves + 2; ++h) RenderHalf(2, 44100, &unlocks);

    Bytes expected(kStreamBufferBytes, 0);
    size_t at = 0;
    for (int h = 0; h < halves; ++h) {
        Bytes half(kStreamHalfBytes, 0);
        size_t n = beforeHole.size() - at;
        if (n >= static_cast<size_t>(kStreamHalfBytes)) {
            std::memcpy(half.data(), beforeHole.data() + at, kStreamHalfBytes);
            at += kStreamHalfBytes;
        } else {
            at = 0;  // the error: the whole half silent, then the track from its start
        }
        expected.insert(expected.end(), half.begin(), half.end());
    }
    Bytes played = StreamBuffer().played;
    ASSERT_GE(played.size(), expected.size());
    played.resize(expected.size());
    EXPECT_TRUE(played == expected);
}

TEST_F(StreamTest, WithoutNotificationsTheTrackPlaysSilence) {
    std::string path = Track("silent.ogg", 20000, 2, 44100);
    QorSound music;
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    virt::FailCall("CreateEvent");
    music.PlayStream(true);
    EXPECT_TRUE(music.IsSoundPlaying());
    uint64_t unlocks = virt::UnlockCount();
    auto out = virt::RenderAudio(3 * kStreamHalfBytes / 4);
    EXPECT_EQ(out, std::vector<int16_t>(out.size(), 0));
    EXPECT_FALSE(virt::WaitForUnlockCount(unlocks + 1, 200));
}

TEST_F(StreamTest, MemoryCallbacks) {
    Bytes image = qortest::EncodeOgg(qortest::Tone(5000, 2, 100, 5000), 2, 44100);
    std::string path = folder.Write("image.ogg", image);
    QorSound music;
    ASSERT_TRUE(music.LoadStream(path.c_str()));
    EXPECT_EQ(QorSound::MemorySeek(&music, 0, 2), 0);
    EXPECT_EQ(QorSound::MemoryTell(&music), static_cast<long>(image.size()));
    char block[16];
    EXPECT_EQ(QorSound::MemoryRead(block, 1, sizeof(block), &music), 0u);
    EXPECT_EQ(QorSound::MemorySeek(&music, 4, 0), 0);
    EXPECT_EQ(QorSound::MemoryRead(block, 1, 4, &music), 4u);
    EXPECT_EQ(std::memcmp(block, image.data() + 4, 4), 0);
    EXPECT_EQ(QorSound::MemorySeek(&music, -100, 1), 0);  // before the start: the end
    EXPECT_EQ(QorSound::MemoryTell(&music), static_cast<long>(image.size()));
    EXPECT_EQ(QorSound::MemorySeek(&music, -10, 2), 0);
    EXPECT_EQ(QorSound::MemoryRead(block, 1, sizeof(block), &music), 10u);
    EXPECT_EQ(QorSound::MemoryRead(block, 1, 4, nullptr), 0u);
    EXPECT_EQ(QorSound::MemoryTell(nullptr), -1);
}

}  // namespace
