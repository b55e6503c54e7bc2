// The front-end screens on the virtual host: the game fixture with the sound
// bank loaded (the menu sound of a length no other sound has, so its plays
// can be counted), and scripted input by frame and by poll.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/game/game_fixture.h"

class FrontendTest : public GameTest {
protected:
    void SetUp() override;
    // A fresh start for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Level 1 of the way's list (scene set 1): one empty layer, started
    // from the first frame, so the level is complete in its first frame and,
    // with no second level, the game is finished. With `more`, a level
    // follows whose one layer never starts (the scroll stops at -1), so it
    // never ends.
    void WriteOneLevelList(const std::string& way = "eagle", bool more = false) const;

    // Plays of GotBonusSound so far.
    static uint64_t MenuSoundPlays();

    // At the given presented frame / pump count from now.
    static void AtFrame(uint64_t frame, std::function<void()> action);
    static void AfterPolls(uint64_t polls, std::function<void()> action);

    // Input in the game window's client coordinates and by virtual key.
    static void MoveMouse(int x, int y);
    static void Press(unsigned virtualKey);
    static void Release(unsigned virtualKey);
    // Presses the key at one frame and releases it at the next.
    static void Tap(uint64_t frame, unsigned virtualKey);
    // A click at the frame: the button goes down there and comes up a few
    // pumps later, whichever loop is polling then.
    static void ClickAt(uint64_t frame, int x, int y);
    // The host's close request at the frame.
    static void CloseAt(uint64_t frame);
    // Runs after every presented frame with the count of frames presented
    // (until the next test).
    static void EveryFrame(std::function<void(uint64_t frame)> action);
    // The virtual time of the last presented frame.
    static uint64_t LastPresentTime();
};
