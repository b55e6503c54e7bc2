/*
 * Drives the front end through the virtual host: tests queue key, mouse and close actions for a
 * coming frame or poll, and the present hook and the mixer's buffers show what happened. The hook
 * is a plain function, so its state lives in file globals that SetUp clears. One sound with a
 * length of its own makes its plays countable.
 */
#include "tests/support/game/frontend_fixture.h"

#include "engine/input/Input.h"
#include "game/sound/SoundBank.h"
#include "platform/dsound/mixer.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/input/keyboard.h"
#include "tests/support/sound_files.h"

namespace {

// 1237 mono frames: no other sound of the bank has this many bytes.
constexpr int kMenuSoundFrames = 1237;

std::function<void(uint64_t)> everyFrame;
uint64_t lastPresentTime;

void OnPresent() {
    // Taken before the action runs, so the action sees the time of this present.
    lastPresentTime = virt::Now();
    if (everyFrame) everyFrame(virt::FramesPresented());
}

}  // namespace

void FrontendTest::SetUp() {
    virt::AddPresentHook(&OnPresent);
    everyFrame = nullptr;
    lastPresentTime = 0;
    GameTest::SetUp();
    const qortest::Bytes wave =
        qortest::Wave(1, 22050, 16, qortest::Pcm16(qortest::Tone(kMenuSoundFrames, 1, 50, 8000)));
    ASSERT_TRUE(WriteFile("data\\audio\\gotbonus.wav", wave.data(), wave.size()));
    LoadSoundBank();
}

void FrontendTest::WriteOneLevelList(const std::string& way, bool more) const {
    auto level = NewLevel();
    level->layerCount = 1;
    level->layers[0].startPosition = 100000;
    ASSERT_TRUE(WriteLevel("data\\levels\\l1.lvl", *level));
    // The same record is written again, so the two levels differ only in this start position.
    level->layers[0].startPosition = -100000;
    ASSERT_TRUE(WriteLevel("data\\levels\\l2.lvl", *level));
    std::vector<std::string> lines = {"[DATA]", "L1=data\\levels\\l1.lvl"};
    if (more) lines.push_back("L2=data\\levels\\l2.lvl");
    ASSERT_TRUE(WriteIni("data\\levels\\scene1\\" + way + "\\levels.ini", CrLf(lines)));
}

uint64_t FrontendTest::MenuSoundPlays() {
    uint64_t plays = 0;
    // The sound is known by its size, 1237 frames * 2 bytes = 2474; plays are summed because more
    // than one buffer may match.
    for (const dsound::BufferView& buffer : dsound::Buffers())
        if (buffer.bytes == kMenuSoundFrames * 2) plays += buffer.plays;
    return plays;
}

// Frames count from now: after 40 presented frames, 5 means frame 45.
void FrontendTest::AtFrame(uint64_t frame, std::function<void()> action) {
    virt::AtFrame(virt::FramesPresented() + frame, std::move(action));
}

void FrontendTest::AfterPolls(uint64_t polls, std::function<void()> action) {
    virt::AtPoll(virt::Polls() + polls, std::move(action));
}

void FrontendTest::MoveMouse(int x, int y) { SetMousePosition(x, y); }
void FrontendTest::Press(unsigned virtualKey) { virt::PressKey(virtualKey); }
void FrontendTest::Release(unsigned virtualKey) { virt::ReleaseKey(virtualKey); }

void FrontendTest::Tap(uint64_t frame, unsigned virtualKey) {
    AtFrame(frame, [virtualKey] { virt::PressKey(virtualKey); });
    AtFrame(frame + 1, [virtualKey] { virt::ReleaseKey(virtualKey); });
}

void FrontendTest::ClickAt(uint64_t frame, int x, int y) {
    AtFrame(frame, [x, y] {
        SetMousePosition(x, y);
        virt::PressKey(VK_LBUTTON);
        // Queued inside the action, so the three polls count from the press and not from the call
        // to ClickAt.
        virt::AtPoll(virt::Polls() + 3, [] { virt::ReleaseKey(VK_LBUTTON); });
    });
}

void FrontendTest::CloseAt(uint64_t frame) {
    AtFrame(frame, [] { virt::RequestClose(); });
}

// Replaces the former action. The number passed on is the running total of frames, not counted
// from now as in AtFrame.
void FrontendTest::EveryFrame(std::function<void(uint64_t frame)> action) { everyFrame = std::move(action); }

uint64_t FrontendTest::LastPresentTime() { return lastPresentTime; }
