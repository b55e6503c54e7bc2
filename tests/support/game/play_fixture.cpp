/*
 * Runs the program's WinMain under a script. SetUp builds a program folder with links to the
 * generated data, and StartRun installs the present hook and the dialog's answer. From then on
 * each presented frame goes through OnPresent to Observe, which works out the stage from the music
 * name and the ship and hands it to the script. The script answers with key presses whose releases
 * are scheduled by frame or by poll. The hook finds the fixture through a static pointer, so one
 * PlayTest is active at a time.
 */
#include "tests/support/game/play_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/window/QorWindow.h"
#include "frontend/Program.h"
#include "game/RunState.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"

PlayTest* PlayTest::current_ = nullptr;
uint64_t PlayTest::closeFrame_ = 0;
uint64_t PlayTest::clickCount_ = 0;

namespace {


std::string FileName(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

}  // namespace

void PlayTest::SetUp() {
    GameTest::SetUp();
    // The entry makes its own window and finds the program folder from the
    // executable.
    delete GameWindow;
    GameWindow = nullptr;
    // Messages left over from the deleted window are dropped, so that WinMain does not meet them
    // in its own loop.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    const std::string source = DataFolder();
    ASSERT_TRUE(std::filesystem::is_directory(source + "/levels/scene2")) << "no generated data at " << source;
    // A data folder of its own (the settings files are written there) whose
    // contents link to the generated ones.
    std::filesystem::create_directories(DiskPath("data"));
    // Whatever is written below one of these six names lands in the shared generated data, so a
    // test should write beside them, not into them.
    for (const char* sub : {"gfx", "audio", "sprites", "kamikaze", "help", "levels"})
        std::filesystem::create_directory_symlink(source + "/" + sub, DiskPath(std::string("data/") + sub));

    StartRun();
}

// Clears the script as well, so Script has to be called after SetUp or NewRun. clickCount_ is left
// running: a click number is then not used again by a later run.
void PlayTest::StartRun() {
    current_ = this;
    closeFrame_ = 0;
    now_ = Moment{};
    music_.clear();
    lastMusic_.clear();
    hadShip_ = false;
    player_ = nullptr;
    virt::AddPresentHook(&PlayTest::OnPresent);
    virt::SetExecutablePath(DiskPath("tarvok"));
    virt::SetDialogScript({virt::ClickOn(102)});  // Play
}

// The folder stays, so files saved by the previous run, such as the preferences, are there for the
// next one.
void PlayTest::NewRun() {
    virt::Reset();
    virt::SetAudioPerFrame(true);
    ResetRunState();
    StartRun();
}

std::string PlayTest::BuildFolder() {
    char exe[4096] = {};
    // readlink adds no terminator; the string is built from the returned length instead.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    return std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path().string();
}

std::string PlayTest::DataFolder() const { return BuildFolder() + "/testdata/data"; }

void PlayTest::TearDown() {
    // Cleared first, so a frame presented during the cleanup no longer reaches the script.
    current_ = nullptr;
    virt::SetExecutablePath("");
    GameTest::TearDown();
}

int PlayTest::RunProgram() { return WinMain(nullptr, nullptr, nullptr, 0); }

void PlayTest::OnPresent() {
    if (current_) current_->Observe();
}

void PlayTest::Observe() {
    const std::string music = FileName(LastMusicName);
    // Compares names, so the same track started twice in a row counts once.
    const bool musicChanged = std::strcmp(LastMusicName, lastMusic_.c_str()) != 0;
    if (musicChanged) {
        lastMusic_ = LastMusicName;
        music_.push_back(music);
    }
    const bool ship = PlayerShip != nullptr;
    Stage stage = now_.stage;
    // A new ship outranks a music change in the same frame. Without a ship the intro track means
    // the title; the congratulations track counts as the ending only while the ship exists.
    if (ship && !hadShip_) {
        ++now_.games;
        stage = Stage::Game;
    } else if (!ship && musicChanged && music == "intro.ogg") {
        ++now_.titles;
        stage = Stage::Title;
    } else if (ship && musicChanged && music == "congrats.ogg") {
        stage = Stage::Ending;
    }
    hadShip_ = ship;
    // A music change on the title restarts the count even though the stage stays the same, so a
    // second title screen begins at frame 1 again.
    if (stage != now_.stage || (musicChanged && stage == Stage::Title)) {
        now_.stage = stage;
        now_.frame = 0;
    }
    // Counted after the reset, so the script sees 1 on a stage's first frame.
    ++now_.frame;
    if (player_) player_(now_);
}

uint64_t PlayTest::FramesAfterClose() const {
    // 0 stands for "no close requested", and the result is then 0 as well.
    return closeFrame_ ? virt::FramesPresented() - closeFrame_ : 0;
}

void PlayTest::Tap(unsigned virtualKey, int frames) {
    virt::PressKey(virtualKey);
    // The key is captured by value because the release runs long after Tap has returned. Tapped at
    // frame 100 with 2 frames, it is due at frame 102.
    virt::AtFrame(virt::FramesPresented() + static_cast<uint64_t>(frames),
                  [virtualKey] { virt::ReleaseKey(virtualKey); });
}

void PlayTest::TapForPolls(unsigned virtualKey, int polls) {
    virt::PressKey(virtualKey);
    virt::AtPoll(virt::Polls() + static_cast<uint64_t>(polls), [virtualKey] { virt::ReleaseKey(virtualKey); });
}

void PlayTest::Click(int x, int y, int frames) {
    // The button comes up after the frames, or sooner when a release wait
    // (no frames presented) polls it: whichever comes first, and only for
    // this click.
    const uint64_t click = ++clickCount_;
    // Both releases below stay scheduled, and the later one may fire during a newer click. The
    // number no longer matches by then, so the newer click keeps its button down.
    const auto release = [click] {
        if (click == clickCount_) virt::ReleaseKey(VK_LBUTTON);
    };
    SetMousePosition(x, y);
    virt::PressKey(VK_LBUTTON);
    virt::AtFrame(virt::FramesPresented() + static_cast<uint64_t>(frames), release);
    // Allows 40 polls for each frame: a click of 3 frames is released after 120 polls at the
    // latest.
    virt::AtPoll(virt::Polls() + 40 * static_cast<uint64_t>(frames), release);
}

void PlayTest::RequestClose() {
    if (!closeFrame_) closeFrame_ = virt::FramesPresented();
    virt::RequestClose();
}

std::string PlayTest::Saved() const {
    const qortest::Bytes bytes = qortest::ReadBytes(DiskPath("preferences.raw"));
    return std::string(bytes.begin(), bytes.end());
}

std::string PlayTest::Image(const PreferencesBlock& block) {
    // The length is passed explicitly, so zero bytes inside the block do not end the string and it
    // can be compared with Saved().
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

void PlayTest::WritePreferences(const PreferencesBlock& block) const {
    ASSERT_TRUE(WriteFile("preferences.raw", &block, sizeof block));
}
