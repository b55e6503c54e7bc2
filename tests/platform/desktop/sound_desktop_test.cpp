// Sound on the desktop host: SDL's audio output with its dummy driver, which
// pulls the mix in real time without a sound card.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/sound/QorSound.h"
#include "platform/dsound/mixer.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_folder.h"

namespace {

// Plays real sounds through the engine's sound class and watches the mixer from outside through
// its device flag and unlock counter. The driver name goes into the environment before the first
// sound object exists, since SDL reads it when audio starts. Because playback runs in real time,
// progress is awaited by polling against a deadline, and the polled condition is tested before the
// clock.
template <typename F>
bool Within(int ms, F condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(DesktopSound, PlaysASampleAndAStreamOnTheDummyDriver) {
    if (!qortest::CanEncodeOgg()) GTEST_SKIP() << "no Ogg Vorbis encoder";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    qortest::TempFolder folder;
    std::string wave =
        folder.Write("tone.wav", qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(6000, 1, 50, 8000))));
    std::string track =
        folder.Write("music.ogg", qortest::EncodeOgg(qortest::Tone(44100, 2, 147, 8000), 2, 44100));
    {
        QorSound sample;
        ASSERT_TRUE(dsound::DeviceExists());
        ASSERT_TRUE(sample.LoadSoundFile(wave.c_str(), 100, false, 1));
        QorSound music;
        ASSERT_TRUE(music.LoadStream(track.c_str()));
        music.SetSoundVolume(100);
        // Read before playback starts, so no unlock made by the playing stream is missed.
        uint64_t unlocks = dsound::UnlockCount();
        music.PlayStream(true);
        sample.PlaySample();
        EXPECT_TRUE(sample.IsSoundPlaying());
        // A half lasts about 93 ms: three refills come well within the time.
        EXPECT_TRUE(dsound::WaitForUnlockCount(unlocks + 3, 5000));
        // The 0.27 s sample runs out on its own.
        EXPECT_TRUE(Within(5000, [&] { return !sample.IsSoundPlaying(); }));
        EXPECT_TRUE(music.IsSoundPlaying());
    }
    // Both sounds have left their scope by now, and the device is expected to have gone with them.
    EXPECT_FALSE(dsound::DeviceExists());
}

TEST(DesktopSound, WithoutAnAudioDeviceLoadsFailSilently) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may not survive the setenv below. The checks that
    // follow are all EXPECTs, so the lines restoring the variable are reached even when one fails.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    qortest::TempFolder folder;
    std::string wave =
        folder.Write("tone.wav", qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(600, 1, 50, 8000))));
    QorSound sample;
    EXPECT_FALSE(dsound::DeviceExists());
    EXPECT_FALSE(sample.LoadSoundFile(wave.c_str(), 100, false, 1));
    sample.PlaySample();
    EXPECT_FALSE(sample.IsSoundPlaying());
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
