// The fixture of the game tests: the real engine on the virtual host, with
// the game window opened at 800 x 600 x 16 (GameWindow), frame-paced audio
// (each presented frame mixes 1/60 s), every run-long value back at its
// program-start value, and a fresh program folder for the test's data
// files. The helpers write the files the game reads: pictures through the
// imaging kit, ini text as given, level and path files through the game's
// own records.
//
//     class ShipTest : public GameTest {};
//     TEST_F(ShipTest, ...) {
//         WritePicture("data\\gfx\\shippy.tga", 46, 210);
//         auto level = NewLevel();
//         level->layerCount = 1;
//         level->layers[0].aliens[0] = MakeAlien(4, 40, 30, 400, 200);
//         level->layers[0].segmentCount = 1;
//         level->layers[0].segments[0] = StraightSegment(400, 0, 400, 500);
//         WriteLevel("data\\levels\\l1.lvl", *level);
//     }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelFile.h"
#include "game/sound/SoundBank.h"
#include "tests/support/temp_folder.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder in Windows form ("Z:\tmp\qortest-x").
    const std::string& ProgramFolderPath() const { return windowsRoot_; }
    // A file given relative to the program folder ("data\\gfx\\a.tga" or
    // "data/gfx/a.tga"): its Linux path and its full Windows-form path.
    std::string DiskPath(const std::string& relative) const;
    std::string FullPath(const std::string& relative) const;

    // Writes bytes (making the folders); true when all were written.
    bool WriteFile(const std::string& relative, const void* data, size_t size) const;
    bool WriteFile(const std::string& relative, const std::string& bytes) const;
    // Ini text exactly as given.
    bool WriteIni(const std::string& relative, const std::string& text) const { return WriteFile(relative, text); }
    // The lines joined with CR LF after each one, as the ini reader needs.
    static std::string CrLf(const std::vector<std::string>& lines);
    // A picture of one colour (0xAARRGGBB) saved by the imaging kit; the
    // format follows the extension (.tga, .bmp, .png, .jpg).
    bool WritePicture(const std::string& relative, int width, int height, uint32_t argb = 0xFFFFFFFFu) const;
    // A picture from 32-bit pixels (0xAARRGGBB, first row the top one).
    bool WritePicture(const std::string& relative, int width, int height, const std::vector<uint32_t>& argb) const;

    // The builders of LevelData.h, at hand in the tests.
    static std::unique_ptr<LevelImage> NewLevel(int height = 480, const char* name = "Test level");
    static Alien MakeAlien(int type, float width, float height, float centreX, float centreY);
    static BezierSegment StraightSegment(double x0, double y0, double x1, double y1);
    // The first size bytes of a level image or of a layer (.spl) image;
    // beyond the image, zero bytes.
    bool WriteLevel(const std::string& relative, const LevelImage& level, size_t size = sizeof(LevelImage)) const;
    bool WriteLayer(const std::string& relative, const LevelLayer& layer, size_t size = sizeof(LevelLayer)) const;

    // Presents n frames through GameWindow (each mixes one frame of audio).
    void PresentFrames(int n) const;

    // Makes Effects and then PlayerShip, as a game starts (write the ship's
    // pictures first where their sizes matter). TearDown deletes what is
    // left of them, the ship first.
    void CreateEffectsAndShip();

    // Fills every slot of the sound bank but the music with a sample of
    // 1/30 s (over within two frames of frame-paced audio), so that tests can
    // count what played; the six loops loop and play silently from the
    // start, as LoadSoundBank leaves them. One slot may get a sample of its
    // own length, in frames.
    void LoadTestSounds(int longSlot = -1, int longFrames = 0);
    // PlaySample calls made on a slot's sound so far.
    uint64_t Plays(SoundSlot slot) const;
    // The slot's DirectSound attenuation (0 = full volume).
    long Attenuation(SoundSlot slot) const;

private:
    std::vector<int> bufferOfSlot_;
    std::unique_ptr<qortest::TempFolder> folder_;
    std::string windowsRoot_;
};
