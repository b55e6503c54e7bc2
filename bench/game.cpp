// The game in play on the virtual host, through the program's own entry on
// the generated data (the build folder's data, linked into a program folder
// of the benchmark's own), drawn by the software Direct3D back end:
//
//   Startup/ToTitle   from WinMain (the start dialog's Play scripted) to the
//                     first presented frame of the title, the sound bank's
//                     loading included. Goal: under 300 ms.
//   GameFrame/Busiest CPU time of one frame at the busiest moment of the
//                     data: boss 22 of the first scene set's Eagle list in
//                     its Boss state with its escort, the red alert, the
//                     twin firing beside the ship and the special weapon's
//                     arms out. median_ms and p99_ms over 600 frames.
//                     Goal: median at most 4 ms, 99th percentile 8 ms.
//   Memory/Campaign   a bot (fire held, the ship swept across the screen,
//                     the energy keys) plays the longest list (scene set 1,
//                     Dragon) to the ending: peak_MB is the peak resident
//                     size (goal: under 100), growth_MB the resident growth
//                     from the start of level 2 to the end of the list
//                     (goal: under 5), heap_growth_MB that of the heap in
//                     use (which follows the pictures of the level shown),
//                     and game_heap_growth_MB the heap in use on the title
//                     after a second game less that after the first: what
//                     a game leaves behind (goal: 0).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "frontend/Program.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/aliens/AlienStates.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/audio_control.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"

namespace {

namespace fs = std::filesystem;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

// One run of the program: a fresh host and run state, a program folder whose
// data links to the generated one, preferences choosing the list, the
// dialog's Play, and the player called after every presented frame.
std::function<void()> player;
void OnPresent() {
    if (player) player();
}

bool RunProgram(int sceneSet, Way way, std::function<void()> perFrame, double* startedAt = nullptr) {
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const fs::path build = fs::path(std::string(exe, n > 0 ? static_cast<size_t>(n) : 0)).parent_path();
    if (!fs::exists(build / "data" / "levels")) return false;
    const fs::path root = fs::temp_directory_path() / ("qor-bench-game-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    for (const char* sub : {"gfx", "audio", "sprites", "kamikaze", "help", "levels"})
        fs::create_directory_symlink(build / "data" / sub, root / "data" / sub);
    PreferencesBlock start;
    start.SceneSet = static_cast<int16_t>(sceneSet);
    start.ChosenWay = way;
    std::ofstream(root / "preferences.raw", std::ios::binary).write(reinterpret_cast<const char*>(&start), sizeof start);

    virt::Reset();
    virt::SetAudioPerFrame(true);
    ResetRunState();
    virt::SetExecutablePath((root / "tarvok").string());
    virt::SetDialogScript({virt::ClickOn(102)});  // Play
    virt::AddPresentHook(&OnPresent);
    player = std::move(perFrame);
    if (startedAt) *startedAt = Seconds(CLOCK_MONOTONIC);
    WinMain(nullptr, nullptr, nullptr, 0);
    player = nullptr;
    ResetRunState();
    fs::remove_all(root);
    return true;
}

void Tap(UINT key, int frames = 2) {
    virt::PressKey(key);
    virt::AtFrame(virt::FramesPresented() + static_cast<uint64_t>(frames), [key] { virt::ReleaseKey(key); });
}

// What the bot does on the title and the way screen, counted in frames
// since the intro music started: Play, then the way of the preferences, for
// the given number of games; on the title after them, Up to Quit and
// confirm.
struct Menus {
    int games = 1;
    std::string music;
    uint64_t frame = 0;
    int titles = 0;
    bool Step() {
        if (music != LastMusicName) {
            music = LastMusicName;
            if (music.find("intro.ogg") != std::string::npos) {
                ++titles;
                frame = 0;
            }
        }
        if (PlayerShip) return false;
        ++frame;
        if (titles <= games && (frame == 40 || frame == 100)) Tap(VK_RETURN);
        if (titles > games && frame == 40) Tap(VK_UP);
        if (titles > games && frame == 45) Tap(VK_RETURN);
        return true;
    }
};

// The game's own bot: fire held, the ship swept across the screen, the
// energy topped up with LeftShift and Add, and N with L once a level has run
// past the frame budget (0: at once), again every second until it ends.
struct Bot {
    uint64_t t = 0, levelStart = 0, skipAsked = 0;
    int level = 0;
    void Step(uint64_t budget) {
        ++t;
        if (LevelNumber != level) {
            level = LevelNumber;
            levelStart = t;
            skipAsked = 0;
        }
        if (GameFinished || PlayerShip->energy <= 0) {
            virt::ReleaseKey(VK_SPACE);  // the ending and the game over wait for its release
            return;
        }
        virt::PressKey(VK_SPACE);
        SetMousePosition(static_cast<int>(400 + 330 * std::sin(static_cast<double>(t) * 0.021)), 470);
        if (PlayerShip->energy < 90) {
            virt::PressKey(VK_LSHIFT);
            virt::PressKey(VK_ADD);
        } else {
            virt::ReleaseKey(VK_ADD);
            virt::ReleaseKey(VK_LSHIFT);
        }
        // Asked again every 60 frames until the level has changed.
        if (t - levelStart >= budget && (!skipAsked || t - skipAsked >= 60)) {
            skipAsked = t;
            virt::PressKey('L');
            virt::PressKey('N');
            virt::AtPoll(virt::Polls() + 20000, [] { virt::ReleaseKey('N'); });
            virt::AtFrame(virt::FramesPresented() + 2, [] { virt::ReleaseKey('L'); });
        }
    }
};

bool BossInItsState(int type) {
    for (int l = 0; l <= LevelLayerCount && l <= kMaxLayers; ++l) {
        const LevelLayer& layer = l < LevelLayerCount && l < kMaxLayers ? CurrentLevel.layers[l] : ExtraAliens;
        for (const Alien& a : layer.aliens)
            if (a.active == 1 && a.type == type && a.state == Boss) return true;
    }
    return false;
}

void StartupToTitle(benchmark::State& state) {
    for (auto _ : state) {
        double start = 0, title = 0;
        const bool ran = RunProgram(
            1, Eagle,
            [&] {
                if (title == 0 && std::strstr(LastMusicName, "intro.ogg")) {
                    title = Seconds(CLOCK_MONOTONIC);
                    virt::RequestClose();
                }
            },
            &start);
        if (!ran || title == 0) {
            state.SkipWithError("no generated data folder beside the benchmark, or no title");
            return;
        }
        state.SetIterationTime(title - start);
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Levels 1 to 9 of the list are ended at once with N and L; in level 10 the
// bot plays until boss 22 is in its Boss state, the twin is given to the
// ship, and the next frames are timed (the thread's CPU time from one
// presented frame to the next). Played once; every run of the benchmark
// reports the same frames.
const std::vector<double>& BusiestFrames() {
    constexpr size_t kFrames = 600;
    static std::vector<double> frames;
    if (!frames.empty()) return frames;
    Menus menus;
    Bot bot;
    double last = 0;
    bool measuring = false;
    RunProgram(1, Eagle, [&] {
        if (menus.Step() || !PlayerShip || frames.size() >= kFrames) return;
        const double now = Seconds(CLOCK_THREAD_CPUTIME_ID);
        if (measuring) frames.push_back(now - last);
        last = now;
        if (frames.size() >= kFrames) {
            virt::RequestClose();
            return;
        }
        bot.Step(LevelNumber < 10 ? 0 : 1000000);
        if (!measuring && LevelNumber == 10 && BossInItsState(22)) {
            measuring = true;
            PlayerShip->twin = 1;
            PlayerShip->fireMultiplier = 2;
        }
    });
    if (frames.size() < kFrames) frames.clear();
    return frames;
}

void GameFrameBusiest(benchmark::State& state) {
    const std::vector<double>& frames = BusiestFrames();
    if (frames.empty()) {
        state.SkipWithError("the busiest moment was not reached");
        return;
    }
    size_t i = 0;
    for (auto _ : state) state.SetIterationTime(frames[i++ % frames.size()]);
    state.counters["median_ms"] = Percentile(frames, 0.5) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
}

void MemoryCampaign(benchmark::State& state) {
    for (auto _ : state) {
        // The campaign, then a second game whose levels are ended as soon
        // as they let (a level holds while a boss lives): the heap on the
        // titles after the two games compares states that hold the same
        // things (the second game's kamikaze paths and level list stand
        // where the first game's stood).
        Menus menus;
        menus.games = 2;
        Bot bot, skipper;
        long rssLevel2 = -1, rssEnd = -1;
        double heapLevel2 = -1, heapEnd = -1, heapTitle2 = -1, heapTitle3 = -1;
        const bool ran = RunProgram(1, Dragon, [&] {
            const bool inMenus = menus.Step();
            if (inMenus && menus.frame == 30 && menus.titles == 2) heapTitle2 = static_cast<double>(mallinfo2().uordblks);
            if (inMenus && menus.frame == 30 && menus.titles == 3) heapTitle3 = static_cast<double>(mallinfo2().uordblks);
            if (inMenus || !PlayerShip) return;
            if (menus.titles == 2) {
                skipper.Step(0);
                if (GameFinished && std::strstr(LastMusicName, "congrats.ogg")) Tap(VK_SPACE, 3);
                return;
            }
            if (LevelNumber == 2 && rssLevel2 < 0) {
                rssLevel2 = StatusKb("VmRSS:");
                heapLevel2 = static_cast<double>(mallinfo2().uordblks);
            }
            if (GameFinished && rssEnd < 0) {
                rssEnd = StatusKb("VmRSS:");
                heapEnd = static_cast<double>(mallinfo2().uordblks);
            }
            bot.Step(14400);
            // The ending: fire once its picture shows.
            if (GameFinished && std::strstr(LastMusicName, "congrats.ogg")) Tap(VK_SPACE, 3);
        });
        if (!ran || rssEnd < 0) {
            state.SkipWithError("the campaign did not reach its end");
            return;
        }
        state.counters["peak_MB"] = static_cast<double>(StatusKb("VmHWM:")) / 1024;
        state.counters["growth_MB"] = static_cast<double>(rssEnd - rssLevel2) / 1024;
        state.counters["heap_growth_MB"] = (heapEnd - heapLevel2) / (1024 * 1024);
        state.counters["game_heap_growth_MB"] = (heapTitle3 - heapTitle2) / (1024 * 1024);
    }
}

}  // namespace

BENCHMARK(StartupToTitle)->Name("Startup/ToTitle")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GameFrameBusiest)
    ->Name("GameFrame/Busiest")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);
BENCHMARK(MemoryCampaign)->Name("Memory/Campaign")->Unit(benchmark::kSecond)->Iterations(1);
