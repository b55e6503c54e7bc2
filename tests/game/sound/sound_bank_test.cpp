// The sound bank: its files, volumes and load order, the silent loops, the
// music track and the freeing.

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/sound/QorSound.h"
#include "game/sound/SoundBank.h"
#include "platform/host/virtual/audio_control.h"
#include "tests/support/game/game_fixture.h"
#include "tests/support/sound_files.h"

namespace {

// The files by their first slot, in the order the bank loads them.
const std::vector<std::pair<int, const char*>> kLoadOrder = {
    {0, "insectexplo.wav"},   {1, "simplealienhit.ogg"}, {2, "explowolf.wav"},   {3, "snakedead.ogg"},
    {4, "wavestart.ogg"},     {5, "shot.wav"},           {11, "fireballhit.wav"}, {29, "explowe.ogg"},
    {36, "elephantevil.ogg"}, {37, "mante.wav"},         {16, "mante.wav"},       {19, "killship.ogg"},
    {24, "firewolf.ogg"},     {26, "eyegloup.wav"},      {32, "firesnake.wav"},   {20, "laser.wav"},
    {21, "laserguntiny2.ogg"}, {22, "missile.ogg"},      {10, "tir2.ogg"},        {14, "weirdxplo.ogg"},
    {25, "oeuf.wav"},         {33, "alert.ogg"},         {17, "worm.ogg"},        {23, "flyshot.ogg"},
    {27, "birth.ogg"},        {30, "teleport.ogg"},      {40, "gotbonus.wav"},    {31, "teleportback.ogg"},
    {34, "elephant.ogg"},     {35, "laserelph.ogg"},     {41, "gameover.ogg"},    {6, "electric.wav"},
    {13, "pump.ogg"},         {15, "beaming.wav"},       {18, "tchoo.wav"},       {7, "fireball.wav"},
    {8, "fireball.wav"},      {9, "fireball.wav"},       {12, "octopus.wav"},     {28, "razorlaser.ogg"},
    {39, "razor2.ogg"},
};

const std::map<int, int> kVolumes = {
    {0, 70},  {1, 70},  {2, 70},  {3, 70},  {4, 70},  {5, 50},  {6, 0},   {7, 40},  {8, 40},  {9, 40},
    {10, 45}, {11, 40}, {12, 0},  {13, 0},  {14, 95}, {15, 0},  {16, 80}, {17, 80}, {18, 0},  {19, 50},
    {20, 70}, {21, 60}, {22, 70}, {23, 60}, {24, 75}, {25, 65}, {26, 85}, {27, 70}, {28, 0},  {29, 75},
    {30, 80}, {31, 80}, {32, 50}, {33, 80}, {34, 100}, {35, 90}, {36, 100}, {37, 75}, {39, 80}, {40, 50},
    {41, 100},
};

// The device volume of a 0..100 setting at full master volume.
LONG DeviceVolume(int volume) {
    int e = std::min(volume, 99);
    if (e == 0) return -10000;
    return std::max(static_cast<LONG>(-100.0 * std::log(e / 100.0) / std::log(0.92)), static_cast<LONG>(-10000));
}

class SoundBankTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        QorSound::SetMasterVolumes(100, 100);
        if (!qortest::CanEncodeOgg()) GTEST_SKIP() << "no Ogg Vorbis encoder";
    }
    // Each distinct file gets its own length, 100 frames a step, so a
    // buffer's size tells which file it holds.
    std::map<std::string, DWORD> WriteFiles() {
        std::map<std::string, DWORD> bytes;
        int step = 1;
        for (const auto& [slot, name] : kLoadOrder) {
            if (bytes.count(name)) continue;
            int frames = 2205 + 100 * step++;
            std::string file = std::string("data\\audio\\") + name;
            std::vector<int16_t> tone = qortest::Tone(frames, 1, 50, 8000);
            qortest::Bytes image = std::string(name).find(".ogg") != std::string::npos
                                       ? qortest::EncodeOgg(tone, 1, 22050)
                                       : qortest::Wave(1, 22050, 16, qortest::Pcm16(tone));
            EXPECT_TRUE(WriteFile(file, image.data(), image.size()));
            bytes[name] = static_cast<DWORD>(frames) * 2;
        }
        return bytes;
    }
};

TEST_F(SoundBankTest, SlotsLoadInOrderWithTheirVolumesAndTheLoopsPlaySilently) {
    std::map<std::string, DWORD> bytes = WriteFiles();
    LoadSoundBank();
    std::vector<virt::BufferView> buffers = virt::Buffers();
    // The device's primary buffer comes first when it has one.
    buffers.erase(std::remove_if(buffers.begin(), buffers.end(),
                                 [](const virt::BufferView& b) { return b.flags & DSBCAPS_PRIMARYBUFFER; }),
                  buffers.end());
    ASSERT_EQ(buffers.size(), kLoadOrder.size());
    for (size_t i = 0; i < kLoadOrder.size(); ++i) {
        const auto& [slot, name] = kLoadOrder[i];
        SCOPED_TRACE(name);
        EXPECT_NE(SoundBank[slot], nullptr);
        EXPECT_EQ(buffers[i].bytes, bytes[name]);
        EXPECT_EQ(buffers[i].volume, DeviceVolume(kVolumes.at(slot)));
        bool loop = kVolumes.at(slot) == 0;
        EXPECT_EQ((buffers[i].status & DSBSTATUS_PLAYING) != 0, loop);
        EXPECT_EQ((buffers[i].status & DSBSTATUS_LOOPING) != 0, loop);
    }
    EXPECT_EQ(SoundBank[MusicStream], nullptr);
    // Raising a loop's volume makes it heard without a new start.
    SoundBank[ElectricLoop]->SetSoundVolume(50);
    PresentFrames(2);
    EXPECT_TRUE(SoundBank[ElectricLoop]->IsSoundPlaying());
    EXPECT_FALSE(SoundBank[ShotSound]->IsSoundPlaying());
    // A one-shot ends after as many frames as it lasts.
    SoundBank[InsectExploSound]->PlaySample();
    EXPECT_TRUE(SoundBank[InsectExploSound]->IsSoundPlaying());
    PresentFrames(8);
    EXPECT_FALSE(SoundBank[InsectExploSound]->IsSoundPlaying());

    FreeSoundBank();
    for (QorSound* sound : SoundBank) EXPECT_EQ(sound, nullptr);
    EXPECT_TRUE(virt::Buffers().size() <= 1);
}

TEST_F(SoundBankTest, MissingFilesStillFillTheirSlots) {
    LoadSoundBank();
    for (int slot = 0; slot < SoundSlotCount; ++slot) EXPECT_EQ(SoundBank[slot] != nullptr, slot != MusicStream);
}

TEST_F(SoundBankTest, MusicRestartsOnlyForAnotherNameOrADeletedTrack) {
    std::vector<int16_t> tone = qortest::Tone(22050, 1, 80, 8000);
    qortest::Bytes ogg = qortest::EncodeOgg(tone, 1, 22050);
    ASSERT_TRUE(WriteFile("data\\audio\\intro.ogg", ogg.data(), ogg.size()));
    ASSERT_TRUE(WriteFile("data\\audio\\other.ogg", ogg.data(), ogg.size()));
    const std::string intro = FullPath("data\\audio\\intro.ogg");
    PlayMusic(intro.c_str());
    QorSound* first = SoundBank[MusicStream];
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(LastMusicName, intro.c_str());
    PlayMusic(intro.c_str());
    EXPECT_EQ(SoundBank[MusicStream], first);
    PlayMusic(FullPath("data\\audio\\other.ogg").c_str());
    EXPECT_NE(SoundBank[MusicStream], nullptr);
    EXPECT_STREQ(LastMusicName, FullPath("data\\audio\\other.ogg").c_str());
    // The game-over screen deletes the track: the same name starts it again.
    delete SoundBank[MusicStream];
    SoundBank[MusicStream] = nullptr;
    PlayMusic(FullPath("data\\audio\\other.ogg").c_str());
    EXPECT_NE(SoundBank[MusicStream], nullptr);
    // A name longer than a path is never cut into another name: the track
    // is replaced by one that fails to open.
    PlayMusic(std::string(kMaxPath - 1, 'a').c_str());
    EXPECT_EQ(std::string(LastMusicName), std::string(kMaxPath - 1, 'a'));
    PlayMusic(std::string(kMaxPath, 'a').c_str());
    EXPECT_STREQ(LastMusicName, "");
}

}  // namespace
