// QorSound samples against the software DirectSound and the manual sink.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/sound/QorSound.h"
#include "platform/dsound/dsound.h"
#include "platform/host/host.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_folder.h"

namespace {

using qortest::Bytes;

// Loads and plays short sounds through QorSound, then checks the DirectSound buffers listed by
// virt::Buffers(), the rendered output and whether the audio output is open. QorSound objects
// share one device and one pair of static master volumes, so the order in which objects are made
// and destroyed matters in the later tests. Failures are arranged with virt::FailCall before the
// step that should meet them. Counting the entries of /proc/self/fd before and after a load shows
// whether a file stayed open; the listing's own descriptor is in both counts.
size_t OpenFiles() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

class SampleTest : public ::testing::Test {
protected:
    // The master volumes are static and outlive a test, so they are put back to 100 here and again
    // in TearDown.
    void SetUp() override {
        virt::Reset();
        QorSound::SetMasterVolumes(100, 100);
    }
    void TearDown() override { QorSound::SetMasterVolumes(100, 100); }

    // Returns the path of a 16-bit mono wave at 22050 Hz. On a 44100 Hz device it lasts twice as
    // many device frames as it has frames.
    std::string ToneWave(const std::string& name = "tone.wav", int frames = 300) {
        return folder.Write(name, qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(frames, 1, 50, 8000))));
    }

    // The sounds are locals of the test bodies, so they are destroyed before this folder is.
    qortest::TempFolder folder;
};

TEST_F(SampleTest, VolumeIndexTableOnTheBuffer) {
    // The table index is master * volume / 100, held within 0 to 100. Master 50 with volume 80
    // gives index 40 and -1098; volume 150 ends at index 100 and -5 at index 0. Index 100 is -12,
    // not full level, and index 0 is -10000.
    struct Case {
        int master, volume;
        LONG millibels;
    } cases[] = {
        {100, 70, -427}, {100, 100, -12}, {50, 80, -1098}, {0, 50, -10000}, {100, 150, -12},
        {100, -5, -10000}, {100, 80, -267}, {100, 1, -5523}, {100, 2, -4691}, {100, 10, -2761},
        {100, 25, -1662}, {100, 90, -126}, {100, 50, -831}, {100, 0, -10000},
    };
    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave().c_str(), 100, false, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.master << " volume " << c.volume);
        // A master of -1 leaves that one unchanged; the second argument is the effects master,
        // which samples use.
        QorSound::SetMasterVolumes(-1, c.master);
        sound.SetSoundVolume(c.volume);
        // Stops the test before the index below could run past an empty list.
        ASSERT_EQ(virt::Buffers().size(), 1u);
        EXPECT_EQ(virt::Buffers()[0].volume, c.millibels);
    }
}

TEST_F(SampleTest, MasterVolumeReachesASampleAtItsNextPlay) {
    // The two masters differ, so using the wrong one would show: effects 100 with volume 80 gives
    // -267, while music 70 would give index 56.
    QorSound::SetMasterVolumes(70, 100);
    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave().c_str(), 100, false, 1));
    sound.SetSoundVolume(80);
    EXPECT_EQ(virt::Buffers()[0].volume, -267);
    QorSound::SetMasterVolumes(-1, 50);  // the music master stays 70
    EXPECT_EQ(virt::Buffers()[0].volume, -267);
    // PlaySample works the volume out again from the object's own 80 and the new master: 50 * 80 /
    // 100 = index 40.
    sound.PlaySample();
    EXPECT_EQ(virt::Buffers()[0].volume, -1098);
    QorSound::SetMasterVolumes(-1, 40);
    sound.SetSoundVolume(100);  // effects master 40: index 40
    EXPECT_EQ(virt::Buffers()[0].volume, -1098);
}

TEST_F(SampleTest, PanTableOnTheBuffer) {
    // The values mirror around 0. Full separation starts at 99 on either side, and input beyond
    // 100 is clamped.
    struct Case {
        int pan;
        LONG value;
    } cases[] = {
        {-150, -10000}, {-100, -10000}, {-99, -10000}, {-98, -8496}, {-50, -1505}, {-10, -228}, {-1, -21},
        {0, 0},         {1, 21},        {50, 1505},    {99, 10000},  {100, 10000}, {150, 10000},
    };
    QorSound sound;
    // Two copies, so that the loop shows a pan reaching each of them and not just the one whose
    // turn is next.
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave().c_str(), 100, false, 2));
    EXPECT_EQ(virt::Buffers()[1].pan, 0);  // the loader centres every copy
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        sound.SetSoundPan(c.pan);
        EXPECT_EQ(virt::Buffers()[0].pan, c.value);
        EXPECT_EQ(virt::Buffers()[1].pan, c.value);
    }
}

TEST_F(SampleTest, CopiesAreLimitedAndPlayInTurn) {
    std::string file = ToneWave();
    // The number of copies is held within 1 to 9. Each sound is destroyed at the end of its pass,
    // so the count covers the current one alone.
    struct Case {
        int asked;
        size_t made;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}, {9, 9}, {12, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        QorSound sound;
        ASSERT_TRUE(sound.LoadSoundFile(file.c_str(), 100, false, c.asked));
        EXPECT_EQ(virt::Buffers().size(), c.made);
    }

    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(file.c_str(), 100, false, 3));
    std::vector<size_t> order;
    // A play is found by comparing play counts, as any copy could have been chosen. No audio is
    // rendered in between, so the fourth call restarts copy 1 while it is still playing.
    for (int i = 0; i < 4; ++i) {
        auto before = virt::Buffers();
        sound.PlaySample();
        auto after = virt::Buffers();
        for (size_t b = 0; b < after.size(); ++b)
            if (after[b].plays != before[b].plays) {
                order.push_back(b);
                EXPECT_EQ(after[b].status, DSBSTATUS_PLAYING);
            }
    }
    // The turn moves on before a copy is played, so the first call starts copy 1 and copy 0 comes
    // last in the round.
    EXPECT_EQ(order, (std::vector<size_t>{1, 2, 0, 1}));

    QorSound one;
    ASSERT_TRUE(one.LoadSoundFile(file.c_str(), 100, false, 1));
    // With a single copy the turn stays on it, and both plays count on the same buffer. The
    // earlier sound still holds its three, so this one is at the back of the list.
    one.PlaySample();
    one.PlaySample();
    EXPECT_EQ(virt::Buffers().back().plays, 2u);
}

TEST_F(SampleTest, WaveImages) {
    const Bytes mono16 = qortest::Pcm16(qortest::Tone(300, 1, 50, 10000));
    const Bytes stereo16 = qortest::Pcm16(qortest::Tone(300, 2, 64, 12000));
    // 400 bytes of a changing pattern, wrapped to 8 bits, so shifted or swapped samples would not
    // compare equal.
    Bytes eight(400);
    for (size_t i = 0; i < eight.size(); ++i) eight[i] = static_cast<uint8_t>(i * 7);
    const Bytes fmtMono16 = qortest::Chunk("fmt ", qortest::FormatBody(1, 1, 22050, 16));
    // A comment whose text holds "data" and a length: the samples start there.
    const Bytes comment = qortest::Chunk(
        "LIST", qortest::Join({qortest::Text("INFOICMT"), qortest::Le32(20), qortest::Text("data"),
                                qortest::Le32(8), qortest::Text("abcdefghzzzz")}));

    // Each row gives a file and the bytes every buffer must hold. The data chunk is looked for
    // after the format, so a file with the two swapped fails. A stated length of 100000 is cut to
    // the bytes present. Three data bytes and 24-bit samples are refused by DirectSound itself.
    // The Ogg decoder is chosen by a lower-case ".ogg" at the end of the path, so neither capitals
    // nor a folder's name selects it.
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;
        bool write;
        bool loads;
        Bytes samples;
        int channels, rate, bits;
    } cases[] = {
        {"16-bit mono 22050", "m16.wav", qortest::Wave(1, 22050, 16, mono16), true, true, mono16, 1, 22050, 16},
        {"16-bit stereo 44100", "s16.wav", qortest::Wave(2, 44100, 16, stereo16), true, true, stereo16, 2, 44100,
         16},
        {"8-bit mono 11025", "m8.wav", qortest::Wave(1, 11025, 8, eight), true, true, eight, 1, 11025, 8},
        {"data inside an earlier chunk", "comment.wav",
         qortest::Riff(qortest::Join({fmtMono16, comment, qortest::Chunk("data", mono16)})), true, true,
         qortest::Text("abcdefgh"), 1, 22050, 16},
        {"data before fmt", "order.wav",
         qortest::Riff(qortest::Join({qortest::Chunk("data", mono16), fmtMono16})), true, false, {}, 0, 0, 0},
        {"data length past the end", "long.wav",
         qortest::Riff(qortest::Join({fmtMono16, qortest::ChunkStating("data", 100000, mono16)})), true, true,
         mono16, 1, 22050, 16},
        {"data header cut off", "cut.wav", qortest::Join({qortest::Riff(fmtMono16), qortest::Text("data"),
                                                           qortest::Le16(0)}),
         true, false, {}, 0, 0, 0},
        {"three data bytes", "three.wav", qortest::Wave(1, 22050, 8, {1, 2, 3}), true, false, {}, 0, 0, 0},
        {"24 bits", "deep.wav", qortest::Wave(1, 44100, 24, Bytes(300, 1)), true, false, {}, 0, 0, 0},
        {"empty file", "empty.wav", {}, true, false, {}, 0, 0, 0},
        {"missing file", "missing.wav", {}, false, false, {}, 0, 0, 0},
        {".OGG in capitals is a wave", "tone.OGG", qortest::Wave(1, 22050, 16, mono16), true, true, mono16, 1,
         22050, 16},
        {".ogg that is no Ogg", "tone.ogg", qortest::Wave(1, 22050, 16, mono16), true, false, {}, 0, 0, 0},
        {"folder named .ogg", "music.ogg/tone.wav", qortest::Wave(1, 22050, 16, mono16), true, true, mono16, 1,
         22050, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missing file gets a path without being written.
        std::string path = c.write ? folder.Write(c.name, c.bytes) : folder.Path(c.name);
        QorSound sound;
        EXPECT_EQ(sound.LoadSoundFile(path.c_str(), 100, false, 2), c.loads);
        auto buffers = virt::Buffers();
        if (!c.loads) {
            // The previous pass's sound is already gone, so an empty list means this load left no
            // buffer behind.
            EXPECT_TRUE(buffers.empty());
            EXPECT_FALSE(sound.IsSoundPlaying());
            sound.PlaySample();  // an empty object does nothing
            continue;
        }
        ASSERT_EQ(buffers.size(), 2u);
        for (const auto& b : buffers) {
            EXPECT_EQ(b.contents, c.samples);
            EXPECT_EQ(b.format.nChannels, c.channels);
            EXPECT_EQ(b.format.nSamplesPerSec, static_cast<DWORD>(c.rate));
            EXPECT_EQ(b.format.wBitsPerSample, c.bits);
            // The comparison is exact, so it also shows that samples do not ask for position
            // notifications.
            EXPECT_EQ(b.flags, DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY |
                                   DSBCAPS_LOCSOFTWARE);
        }
    }
    EXPECT_TRUE(virt::MessageBoxes().empty());  // sample loads fail silently
}

TEST_F(SampleTest, OggSamplesDecodeWhole) {
    if (!qortest::CanEncodeOgg()) GTEST_SKIP() << "no Ogg Vorbis encoder";
    struct Case {
        int channels, rate;
    } cases[] = {{1, 22050}, {2, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        // A quarter of a second of sound, 5512 frames at 22050 Hz.
        std::string path = folder.Write(
            "tone" + std::to_string(c.channels) + ".ogg",
            qortest::EncodeOgg(qortest::Tone(c.rate / 4, c.channels, 100, 9000), c.channels, c.rate));
        // Vorbis is lossy, so the buffers are compared with a separate decode of the same file and
        // not with the tone that went in.
        Bytes reference = qortest::DecodeOgg(path);
        ASSERT_FALSE(reference.empty());
        QorSound sound;
        ASSERT_TRUE(sound.LoadSoundFile(path.c_str(), 100, false, 3));
        auto buffers = virt::Buffers();
        ASSERT_EQ(buffers.size(), 3u);
        for (const auto& b : buffers) {
            EXPECT_EQ(b.contents, reference);
            EXPECT_EQ(b.format.wFormatTag, WAVE_FORMAT_PCM);
            EXPECT_EQ(b.format.nChannels, c.channels);
            EXPECT_EQ(b.format.nSamplesPerSec, static_cast<DWORD>(c.rate));
            EXPECT_EQ(b.format.wBitsPerSample, 16);
            EXPECT_EQ(b.format.nBlockAlign, c.channels * 2);
            // 44100 bytes a second for the mono case and 176400 for the stereo one.
            EXPECT_EQ(b.format.nAvgBytesPerSec, static_cast<DWORD>(c.channels * c.rate * 2));
        }
    }
    // Six channels (a stored file: the encoder leaks when it makes one): the
    // decoder reads it, DirectSound refuses the buffer.
    std::string surround = QOR_TEST_DATA_DIR "/sound/surround.ogg";
    int channels = 0;
    ASSERT_FALSE(qortest::DecodeOgg(surround, &channels).empty());
    EXPECT_EQ(channels, 6);
    QorSound sound;
    EXPECT_FALSE(sound.LoadSoundFile(surround.c_str(), 100, false, 1));
    EXPECT_TRUE(virt::Buffers().empty());

    // A ".ogg" that holds no Ogg: the file is closed again every time.
    std::string fake = folder.Write("fake.ogg", qortest::Text("not an Ogg stream, only some text"));
    // Counted after the file is written. Three loads follow, so one descriptor leaked per call
    // would raise the number by three.
    size_t files = OpenFiles();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(sound.LoadSoundFile(fake.c_str(), 100, false, 1));
    EXPECT_EQ(OpenFiles(), files);
}

TEST_F(SampleTest, IsSoundPlayingUntilTheSampleRunsOut) {
    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave("short.wav", 441).c_str(), 100, false, 1));
    EXPECT_FALSE(sound.IsSoundPlaying());
    sound.PlaySample();
    EXPECT_TRUE(sound.IsSoundPlaying());
    virt::RenderAudio(800);  // 441 frames at 22050 Hz last 882 device frames
    EXPECT_TRUE(sound.IsSoundPlaying());
    // 900 device frames in all, past the 882 the sample lasts.
    virt::RenderAudio(100);
    EXPECT_FALSE(sound.IsSoundPlaying());

    QorSound loop;
    // Loaded at volume 0 and looping: a silent buffer must still count as playing.
    ASSERT_TRUE(loop.LoadSoundFile(ToneWave("loop.wav", 441).c_str(), 0, true, 1));
    loop.PlaySample();
    // 5000 device frames are more than five rounds of the 882-frame loop.
    virt::RenderAudio(5000);
    EXPECT_TRUE(loop.IsSoundPlaying());
    EXPECT_EQ(virt::Buffers().back().status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(virt::Buffers().back().volume, -10000);
    loop.StopSample();
    EXPECT_FALSE(loop.IsSoundPlaying());

    QorSound failed;
    EXPECT_FALSE(failed.LoadSoundFile(folder.Path("nothing.wav").c_str(), 100, false, 1));
    failed.PlaySample();
    EXPECT_FALSE(failed.IsSoundPlaying());
}

// Frame-paced audio: each present mixes 1/60 s, so a sample ends after as
// many presents as it lasts, with the remainder carried at 22050 Hz.
TEST_F(SampleTest, FramePacedAudioEndsASampleAfterItsFrames) {
    // A present mixes 735 frames at 44100 Hz, so 2205 frames end with the third and 2206 need a
    // fourth. At 22050 Hz the share is 367.5, mixed as 367 and then 368; 736 frames are one more
    // than the first two presents cover.
    struct Case {
        int outputRate, sampleRate, frames;
        int presents;  // the first present after which the sample is over
    } cases[] = {
        {44100, 44100, 735 * 3, 3},
        {44100, 44100, 735 * 3 + 1, 4},
        {44100, 22050, 368, 2},  // 736 device frames
        {22050, 22050, 367, 1},
        {22050, 22050, 368, 2},  // 367 then 368 frames
        {22050, 22050, 367 + 368 + 1, 3},
    };
    const uint16_t pixel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputRate << " Hz output, " << c.frames << " frames at "
                                        << c.sampleRate);
        // Reset comes first because it turns per-frame mixing off again. The rate is set before
        // the sound below opens the device.
        virt::Reset();
        virt::SetAudioRate(c.outputRate);
        virt::SetAudioPerFrame(true);
        std::string path = folder.Write(
            "paced.wav", qortest::Wave(1, c.sampleRate, 16, qortest::Pcm16(qortest::Tone(c.frames, 1, 50, 8000))));
        QorSound sound;
        ASSERT_TRUE(sound.LoadSoundFile(path.c_str(), 100, false, 1));
        sound.PlaySample();
        // Checks each present before the last; a case with one present skips the loop.
        for (int i = 1; i < c.presents; ++i) {
            host::PresentFrame(nullptr, &pixel, 1, 1, 2, 16);
            EXPECT_TRUE(sound.IsSoundPlaying()) << "after present " << i;
        }
        host::PresentFrame(nullptr, &pixel, 1, 1, 2, 16);
        EXPECT_FALSE(sound.IsSoundPlaying());
    }
    // Reset turns the mode off: presents mix nothing.
    virt::Reset();
    EXPECT_FALSE(virt::AudioPerFrame());
    QorSound sound;
    // Ten frames at 22050 Hz last under half a millisecond, so a single present that mixed audio
    // would end the sound.
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave("off.wav", 10).c_str(), 100, false, 1));
    sound.PlaySample();
    for (int i = 0; i < 5; ++i) host::PresentFrame(nullptr, &pixel, 1, 1, 2, 16);
    EXPECT_TRUE(sound.IsSoundPlaying());
}

TEST_F(SampleTest, ToneAtVolumeFiftyPlaysAtTheTablesLevel) {
    // The wave has the device's rate, so no interpolation changes its peak. 4410 frames outlast
    // the 4000 rendered below, and the full-scale tone makes the measured peak the gain itself.
    std::string path = folder.Write("full.wav", qortest::Wave(1, 44100, 16,
                                                               qortest::Pcm16(qortest::Tone(4410, 1, 100, 32767))));
    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(path.c_str(), 100, false, 1));
    sound.SetSoundVolume(50);
    sound.PlaySample();
    auto out = virt::RenderAudio(4000);
    int peak = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_EQ(out[i], out[i + 1]);  // centre pan: both channels alike
        peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    }
    EXPECT_NEAR(peak / 32767.0, std::pow(10.0, -831 / 2000.0), 0.002);
    // The same level as a plain number, which does not depend on the formula above.
    EXPECT_NEAR(peak / 32767.0, 0.384, 0.002);
}

TEST_F(SampleTest, TheLastSoundReleasesTheDeviceAndTheNextRemakesIt) {
    std::string file = ToneWave();
    {
        // Constructing the object is enough to open the device, before any file is loaded.
        QorSound a;
        EXPECT_TRUE(virt::AudioOpen());
        QorSound b;
        EXPECT_TRUE(b.LoadSoundFile(file.c_str(), 100, false, 1));
    }
    // Both objects are gone, so the shared device has closed.
    EXPECT_FALSE(virt::AudioOpen());
    QorSound c;
    EXPECT_TRUE(virt::AudioOpen());
    EXPECT_TRUE(c.LoadSoundFile(file.c_str(), 100, false, 1));
}

TEST_F(SampleTest, ASoundWithoutTheDeviceNeverReleasesIt) {
    std::string file = ToneWave();
    // The failure hits one call only: the object made here goes without a device and the next one
    // gets it.
    virt::FailCall("DirectSound.Create");
    auto without = std::make_unique<QorSound>();
    EXPECT_FALSE(virt::AudioOpen());
    EXPECT_FALSE(without->LoadSoundFile(file.c_str(), 100, false, 1));
    QorSound holder;  // the next object tries again and gets it
    EXPECT_TRUE(virt::AudioOpen());
    // This object never took a share of the device, so its destructor must not give one up;
    // otherwise it would close the device under holder.
    without.reset();
    EXPECT_TRUE(virt::AudioOpen());
    ASSERT_TRUE(holder.LoadSoundFile(file.c_str(), 100, false, 1));
    holder.PlaySample();
    EXPECT_TRUE(holder.IsSoundPlaying());
}

TEST_F(SampleTest, ASoundThatLoadsOnALaterDeviceKeepsItAlive) {
    // Long enough to be still playing after the 200 frames rendered at the end.
    std::string file = ToneWave("long.wav", 20000);
    virt::FailCall("DirectSound.Create");
    QorSound late;  // no device when it was made
    auto holder = std::make_unique<QorSound>();
    ASSERT_TRUE(virt::AudioOpen());
    // Loading takes a share of the device that holder opened. Without that share, destroying
    // holder would close the device while this sound still has buffers on it.
    ASSERT_TRUE(late.LoadSoundFile(file.c_str(), 100, false, 1));
    holder.reset();  // the device stays while the late sound has buffers
    EXPECT_TRUE(virt::AudioOpen());
    late.PlaySample();
    auto out = virt::RenderAudio(200);
    // At least one sample must differ from zero, so the buffer really is heard.
    EXPECT_NE(out, std::vector<int16_t>(out.size(), 0));
    EXPECT_TRUE(late.IsSoundPlaying());
}

TEST_F(SampleTest, ARefusedCooperativeLevelReleasesTheNewDevice) {
    std::string file = ToneWave();
    // Here the device is created and only the next step fails. The constructor has to release it
    // again, or the output would stay open with no usable sound.
    virt::FailCall("DirectSound.SetCooperativeLevel");
    QorSound refused;
    EXPECT_FALSE(virt::AudioOpen());
    EXPECT_FALSE(refused.LoadSoundFile(file.c_str(), 100, false, 1));
    QorSound next;
    EXPECT_TRUE(virt::AudioOpen());
    EXPECT_TRUE(next.LoadSoundFile(file.c_str(), 100, false, 1));
}

TEST_F(SampleTest, WithoutASoundCardEveryLoadFailsSilently) {
    virt::SetAudioAvailable(false);
    QorSound sound;
    EXPECT_FALSE(sound.LoadSoundFile(ToneWave().c_str(), 100, false, 1));
    sound.PlaySample();
    // Calls on a sound without buffers must simply return.
    sound.SetSoundVolume(50);
    EXPECT_FALSE(sound.IsSoundPlaying());
    EXPECT_TRUE(virt::MessageBoxes().empty());
}

TEST_F(SampleTest, ALostBufferThatCannotBeRefilledEmptiesTheSound) {
    QorSound sound;
    ASSERT_TRUE(sound.LoadSoundFile(ToneWave().c_str(), 100, false, 3));
    // The two failures are used up in turn by the one PlaySample below: the failed play starts the
    // restore, and the failed lock stops the refill.
    virt::FailCall("DirectSound.Play");
    virt::FailCall("DirectSound.Lock");
    sound.PlaySample();  // lost: restored, the refill of copy 0 fails
    // All three copies are released, not just the one that could not be refilled.
    EXPECT_TRUE(virt::Buffers().empty());
    EXPECT_FALSE(sound.IsSoundPlaying());
    // Playing the emptied object again must do nothing.
    sound.PlaySample();
}

}  // namespace
