// The levels of the generated sounds, heard through the real mixer on the
// virtual host: each file alone (the music's level and peak, every
// effect's peak and loudest 50 ms), and the busiest play of the first levels
// (fire and the electro shield held over the level's music), whose mix must
// stay under full scale, since the game sums every sound without a limiter.
// scripts/mix_check.sh measures the same on the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/datagen/lint_support.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Paths.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/game/game_fixture.h"

namespace {

constexpr int kRate = 44100;            // the mixer's output, stereo
constexpr int kFramesPerPresent = kRate / 60;

double Db(double fraction) { return fraction > 0 ? 20.0 * std::log10(fraction) : -200.0; }

// Levels of interleaved stereo output, in dB of full scale.
struct Levels {
    size_t samples = 0;
    long fullScale = 0;  // samples at 32767 or -32768
    double peak = -200, rms = -200;
    double loudest = -200;  // RMS of the loudest 50 ms
};

Levels Measure(const std::vector<int16_t>& s) {
    Levels l;
    l.samples = s.size();
    const size_t window = 2 * kRate / 20;
    double sum = 0, run = 0, loudest = 0;
    int peak = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = s[i];
        l.fullScale += s[i] == 32767 || s[i] == -32768;
        peak = std::max(peak, std::abs(int(s[i])));
        sum += v * v;
        run += v * v;
        if (i >= window) run -= double(s[i - window]) * s[i - window];
        loudest = std::max(loudest, run);
    }
    if (s.empty()) return l;
    l.peak = Db(peak / 32768.0);
    l.rms = Db(std::sqrt(sum / double(s.size())) / 32768.0);
    l.loudest = Db(std::sqrt(loudest / double(std::min(window, s.size()))) / 32768.0);
    return l;
}

// The output while one file plays alone, once, at volume 100 (effective
// volume 99 at the effects master 100, the loudest the game gives), cut
// after its last sound.
std::vector<int16_t> PlayAlone(const std::string& file, double seconds) {
    QorSound sound;
    EXPECT_TRUE(sound.LoadSoundFile(qortest::WindowsForm(lint::InData("audio\\" + file)).c_str(), 100, false, 1));
    sound.PlaySample();
    std::vector<int16_t> out = virt::RenderAudio(int(seconds * kRate));
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

// The check run after every presented frame of the current test.
std::function<void()> perFrame;
void OnPresent() {
    if (perFrame) perFrame();
}

class SoundLevelsTest : public GameTest {
protected:
    void SetUp() override {
        perFrame = nullptr;
        virt::AddPresentHook(&OnPresent);
        GameTest::SetUp();
        // The tests render the mix themselves.
        virt::SetAudioPerFrame(false);
    }
    void TearDown() override {
        perFrame = nullptr;
        GameTest::TearDown();
        QorSound::SetMasterVolumes(100, 100);
    }
};

TEST_F(SoundLevelsTest, MusicSitsAboutTwentyDecibelsDownWithItsPeaksHeldLow) {
    REQUIRE_GENERATED_DATA();
    for (const char* name : {"intro.ogg", "congrats.ogg", "music1.ogg", "music2.ogg", "music3.ogg", "music4.ogg"}) {
        SCOPED_TRACE(name);
        const Levels l = Measure(PlayAlone(name, 32));
        EXPECT_GT(l.samples, 2u * 14 * kRate);
        EXPECT_NEAR(l.rms, -21.0, 1.0);
        EXPECT_LT(l.peak, -7.0);
    }
}

TEST_F(SoundLevelsTest, NoEffectComesNearFullScale) {
    REQUIRE_GENERATED_DATA();
    const std::vector<std::string> files = lint::FilesUnder(lint::DataFolder() + "/audio");
    int effects = 0;
    for (const std::string& file : files) {
        if (file.compare(0, 5, "music") == 0 || file == "intro.ogg" || file == "congrats.ogg") continue;
        SCOPED_TRACE(file);
        ++effects;
        const Levels l = Measure(PlayAlone(file, 2.1));
        EXPECT_GT(l.samples, 0u);
        // Room for three or four of them and the music at once.
        EXPECT_LT(l.peak, -2.0);
        // Steady tones and buzzes no louder than the rest.
        EXPECT_LT(l.loudest, -8.5);
    }
    EXPECT_EQ(effects, 38);
}

// The first level of a scene set's Tiger list, the busiest of the first
// levels: the ship stays on its bottom line, under the aliens' fire.
class SoundLevelsPlayTest : public SoundLevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoundLevelsPlayTest, FireAndShieldHeldOverTheMusicStayUnderFullScale) {
    REQUIRE_GENERATED_DATA();
    // The program folder of the shipped data folder.
    const std::string data = lint::DataFolder();
    SetProgramFolderForTesting(qortest::WindowsForm(data.substr(0, data.rfind('/'))).c_str());
    Preferences.SceneSet = GetParam();
    Preferences.ChosenWay = Tiger;
    // The loudest setting. The streamed track is muted and the level's track
    // plays in its place as a looping sample at volume 100, which the
    // effects master 100 gives the music's own effective volume (99): the
    // same mix, without the streaming thread's timing.
    QorSound::SetMasterVolumes(0, 100);
    LoadSoundBank();
    std::unique_ptr<QorSound> music;
    virt::AtFrame(2, [&] {
        music.reset(new QorSound);
        music->LoadSoundFile(LastMusicName, 100, true, 1);
        music->PlaySample();
    });
    // Fire and shield from the start; 15 s measured after the level's
    // first 3 s.
    constexpr uint64_t kSettle = 180, kHeld = 900;
    std::vector<int16_t> mix;
    bool shieldUp = false;
    perFrame = [&] {
        std::vector<int16_t> frame = virt::RenderAudio(kFramesPerPresent);
        if (virt::FramesPresented() <= kSettle) return;
        mix.insert(mix.end(), frame.begin(), frame.end());
        if (PlayerShip && PlayerShip->electroShield > 0) shieldUp = true;
    };
    virt::PressKey(VK_SPACE);
    virt::PressKey(VK_LSHIFT);
    virt::SetFrameLimit(kSettle + kHeld);
    RunGame(Tiger);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(std::string(LastMusicName).find(".ogg"), std::string::npos);
    EXPECT_TRUE(shieldUp);
    const Levels l = Measure(mix);
    EXPECT_EQ(l.samples, 2 * kHeld * kFramesPerPresent);
    EXPECT_LT(double(l.fullScale), double(l.samples) / 100000) << l.fullScale << " samples at full scale";
    // The effects are heard over the music (-21 dB): at least as loud as
    // it, the mix is 3 dB louder than the music alone.
    EXPECT_GT(l.rms, -18.0);
    music.reset();
}

INSTANTIATE_TEST_SUITE_P(SceneSets, SoundLevelsPlayTest, ::testing::Values(1, 2));

}  // namespace
