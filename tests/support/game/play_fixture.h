// Whole runs of the program on the virtual host: the program's own entry
// (WinMain) in a temporary program folder whose data folder links to the
// generated test data (the shipped pictures, sounds, paths and scene set 1,
// with scene set 2 holding the tiny lists). A scripted player acts in the
// present hook, once per presented frame, on what a player would see: which
// music plays, whether a game runs, how many frames each stage has shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/SharedState.h"
#include "tests/support/game/game_fixture.h"

class PlayTest : public GameTest {
public:
    // The stages the player tells apart.
    enum class Stage { Start, Title, Game, Ending };
    struct Moment {
        Stage stage = Stage::Start;
        int titles = 0;      // title screens begun so far (the intro music started)
        int games = 0;       // games begun so far (a ship made)
        uint64_t frame = 0;  // frames presented in this stage, 1 = its first
    };
protected:
    void SetUp() override;
    void TearDown() override;
    // The generated folder whose contents the program's data folder links
    // to: the test data (testdata/data beside the test program).
    virtual std::string DataFolder() const;
    // The folder of the test program (the build folder).
    static std::string BuildFolder();

    // Called after every presented frame with where the run is.
    void Script(std::function<void(const Moment&)> player) { player_ = std::move(player); }

    // WinMain with the start dialog's Play, then the script; its result.
    int RunProgram();
    // A fresh folder and host for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    // The state of a freshly started program in the same folder: the next
    // run of the program after this one.
    void NewRun();

    // The music tracks started, by file name ("intro.ogg"), in order.
    const std::vector<std::string>& MusicPlayed() const { return music_; }
    // Frames presented after the first close request, if any.
    uint64_t FramesAfterClose() const;

    // Input as the player gives it: a key pressed now and released after the
    // given number of frames; a click held for a few frames.
    static void Tap(unsigned virtualKey, int frames = 2);
    // A key read by a busy wait (the pause's wait for P's release) goes up
    // after a number of input polls, since no frame is presented meanwhile.
    static void TapForPolls(unsigned virtualKey, int polls);
    static void Click(int x, int y, int frames = 3);
    static void RequestClose();

    std::string Saved() const;
    void WritePreferences(const PreferencesBlock& block) const;
    static std::string Image(const PreferencesBlock& block);

private:
    void StartRun();
    static void OnPresent();
    void Observe();

    std::function<void(const Moment&)> player_;
    Moment now_;
    std::vector<std::string> music_;
    std::string lastMusic_;
    bool hadShip_ = false;
    static PlayTest* current_;
    static uint64_t closeFrame_;
    static uint64_t clickCount_;
};
