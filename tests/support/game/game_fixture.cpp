/*
 * Gives each test a game on the virtual host and takes it down again. SetUp resets the host and
 * the run state, makes the temporary folder, opens the window and only then points the program
 * folder at the temporary one. The file helpers take one relative name in two forms: DiskPath for
 * direct writes, FullPath for the game's own loaders and savers. LoadTestSounds notes which mixer
 * buffer each slot received, and Plays and Attenuation look their values up through that table.
 */
#include "tests/support/game/game_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/system/Factories.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Paths.h"
#include "engine/window/QorWindow.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/dsound/mixer.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/imaging/imaging.h"
#include "tests/support/files.h"
#include "tests/support/game/level_data.h"
#include "tests/support/sound_files.h"

namespace {

std::string Slashes(std::string path, char from, char to) {
    for (char& c : path)
        if (c == from) c = to;
    return path;
}

// Looks only at the last four characters, in lower case: "A.PNG" gives ".png", while "a.jpeg"
// gives "jpeg" and so falls through to TGA, as does a name shorter than four characters.
uint32_t FormatOf(const std::string& name) {
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    // tolower is undefined for a negative char, hence the trip through unsigned char for bytes
    // above 127.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".bmp") return CXIMAGE_FORMAT_BMP;
    if (ext == ".png") return CXIMAGE_FORMAT_PNG;
    if (ext == ".jpg") return CXIMAGE_FORMAT_JPG;
    return CXIMAGE_FORMAT_TGA;
}

}  // namespace

// A failed ASSERT leaves SetUp early; googletest then skips the test body but still runs TearDown,
// so TearDown has to cope with a missing window.
void GameTest::SetUp() {
    virt::Reset();
    virt::SetAudioPerFrame(true);
    ResetRunState();
    folder_.reset(new qortest::TempFolder);
    ASSERT_FALSE(folder_->path().empty());
    windowsRoot_ = qortest::WindowsForm(folder_->path());
    GameWindow = CreateGameWindow(false, false);
    ASSERT_NE(GameWindow, nullptr);
    ASSERT_TRUE(GameWindow->OpenWindow(800, 600, 16, true, "Tarvok"));
    // CreateGameWindow found the program folder from the executable; the
    // test's data lives in the temporary one.
    SetProgramFolderForTesting(windowsRoot_.c_str());
}

// Each global is set to null after its delete, so Restart, or a test that already deleted one and
// cleared it, never leads to a second delete.
void GameTest::TearDown() {
    delete PlayerShip;
    PlayerShip = nullptr;
    delete Effects;
    Effects = nullptr;
    // Pictures and sounds go while their devices still exist.
    FreeSprites();
    FreeSoundBank();
    ResetRunState();
    delete GameWindow;
    GameWindow = nullptr;
    SetProgramFolderForTesting("");
    folder_.reset();
}

std::string GameTest::DiskPath(const std::string& relative) const {
    return folder_->Path(Slashes(relative, '\\', '/'));
}

std::string GameTest::FullPath(const std::string& relative) const {
    return windowsRoot_ + "\\" + Slashes(relative, '/', '\\');
}

// data may be null only when size is 0, which writes an empty file.
bool GameTest::WriteFile(const std::string& relative, const void* data, size_t size) const {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return qortest::WriteFile(DiskPath(relative), qortest::Bytes(bytes, bytes + size));
}

bool GameTest::WriteFile(const std::string& relative, const std::string& bytes) const {
    return qortest::WriteFile(DiskPath(relative), bytes);
}

std::string GameTest::CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

bool GameTest::WritePicture(const std::string& relative, int width, int height, uint32_t argb) const {
    // This check must come before the vector is built: a width of -1 cast to size_t would ask for
    // an enormous allocation before the other overload could refuse it.
    if (width <= 0 || height <= 0) return false;
    return WritePicture(relative, width, height,
                        std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), argb));
}

bool GameTest::WritePicture(const std::string& relative, int width, int height,
                            const std::vector<uint32_t>& argb) const {
    // More pixels than width * height are accepted; fewer are refused, since the image is built
    // from a bare pointer that carries no length.
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    std::error_code ignored;
    // With an error code the call does not throw; the result comes from the image steps below.
    std::filesystem::create_directories(std::filesystem::path(DiskPath(relative)).parent_path(), ignored);
    // Bytes blue, green, red, alpha: the little-endian image of 0xAARRGGBB.
    std::vector<uint8_t> bytes(argb.size() * 4);
    std::memcpy(bytes.data(), argb.data(), bytes.size());
    CxImage image;
    // The rows are packed with no padding, so the stride is width * 4: 184 bytes for a picture 46
    // wide.
    if (!ImageFromPixels(&image, bytes.data(), width, height, 32, width * 4, true)) return false;
    return SaveImage(&image, FullPath(relative).c_str(), FormatOf(relative));
}

std::unique_ptr<LevelImage> GameTest::NewLevel(int height, const char* name) {
    return gametest::NewLevel(height, name);
}

Alien GameTest::MakeAlien(int type, float width, float height, float centreX, float centreY) {
    return gametest::MakeAlien(type, width, height, centreX, centreY);
}

BezierSegment GameTest::StraightSegment(double x0, double y0, double x1, double y1) {
    return gametest::StraightSegment(x0, y0, x1, y1);
}

bool GameTest::WriteLevel(const std::string& relative, const LevelImage& level, size_t size) const {
    return qortest::WriteFile(DiskPath(relative), gametest::LevelBytes(level, size));
}

bool GameTest::WriteLayer(const std::string& relative, const LevelLayer& layer, size_t size) const {
    return qortest::WriteFile(DiskPath(relative), gametest::LayerBytes(layer, size));
}

// Call it once per SetUp: the globals are overwritten without deleting what they held.
void GameTest::CreateEffectsAndShip() {
    Effects = new EffectsManager;
    PlayerShip = new Ship;
}

void GameTest::PresentFrames(int n) const {
    for (int i = 0; i < n; ++i) GameWindow->Flip(false, true);
}

void GameTest::LoadTestSounds(int longSlot, int longFrames) {
    // 735 samples at 22050 Hz last 1/30 s, exactly two presented frames of audio.
    qortest::Bytes shortWave = qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(735, 1, 50, 8000)));
    ASSERT_TRUE(WriteFile("data\\audio\\short.wav", shortWave.data(), shortWave.size()));
    if (longSlot >= 0) {
        // A frame mixes 367.5 samples, and the 10 taken off make the sound end inside its last
        // frame: longFrames 3 gives 1102 - 10 = 1092 samples, about 2.97 frames. With a longSlot,
        // longFrames must be at least 1, or the count is negative.
        qortest::Bytes longWave = qortest::Wave(
            1, 22050, 16, qortest::Pcm16(qortest::Tone(longFrames * 22050 / 60 - 10, 1, 50, 8000)));
        ASSERT_TRUE(WriteFile("data\\audio\\long.wav", longWave.data(), longWave.size()));
    }
    const SoundSlot loops[] = {ElectricLoop, OctopusLoop, PumpLoop, BeamingLoop, TchooLoop, RazorLaserLoop};
    // -1 marks a slot without a buffer; the music slot keeps it.
    bufferOfSlot_.assign(SoundSlotCount, -1);
    for (int slot = 0; slot < SoundSlotCount; slot++) {
        if (slot == MusicStream) continue;
        bool loop = false;
        for (SoundSlot l : loops) loop = loop || l == slot;
        std::string file = FullPath(slot == longSlot ? "data\\audio\\long.wav" : "data\\audio\\short.wav");
        SoundBank[slot] = new QorSound();
        ASSERT_TRUE(SoundBank[slot]->LoadSoundFile(file.c_str(), 100, loop, 1));
        // Takes the newest buffer in the mixer's list as this slot's, so it has to be read right
        // after the load, before another sound is made.
        bufferOfSlot_[slot] = static_cast<int>(dsound::Buffers().size()) - 1;
        // The volume goes to 0 before the start, so nothing of the loop is heard. This start comes
        // before the test's own, so compare a loop's plays with a count taken after loading.
        if (loop) {
            SoundBank[slot]->SetSoundVolume(0);
            SoundBank[slot]->PlaySample();
        }
    }
}

// Returns 0 when no sounds were loaded, for the music slot and for an index beyond the current
// buffers, so 0 alone does not prove that the slot has a sound.
uint64_t GameTest::Plays(SoundSlot slot) const {
    std::vector<dsound::BufferView> buffers = dsound::Buffers();
    int index = bufferOfSlot_.empty() ? -1 : bufferOfSlot_[slot];
    if (index < 0 || index >= static_cast<int>(buffers.size())) return 0;
    return buffers[index].plays;
}

// Without a buffer the result is 0 too, the same value as full volume.
long GameTest::Attenuation(SoundSlot slot) const {
    std::vector<dsound::BufferView> buffers = dsound::Buffers();
    int index = bufferOfSlot_.empty() ? -1 : bufferOfSlot_[slot];
    if (index < 0 || index >= static_cast<int>(buffers.size())) return 0;
    return buffers[index].volume;
}
