// Fair players through the six level lists: they use no testing key, see
// the screen 200 ms (12 frames) late and move the ship no faster than its
// own top speed. Each plays one list on one difficulty from level 1 until
// its game is over, without continues, and writes how many levels it
// cleared; scripts/fair.sh runs every list, difficulty, player and start
// delay in parallel and checks the medians.
//
//   the sweeper holds fire and sweeps the screen (the campaign bot's
//   course, with no energy keys and no level skips), going under falling
//   bonuses and under a capturer that holds its ship;
//   the dodger flies the same course but steps aside from the enemy shots
//   it predicts to hit it within 30 frames.
//
// The runs are long: they run only when QOR_FAIR is set, in a Release
// build; QOR_FAIR_OUT names the folder for one result file per run.
//
// The first appearance of each aimed or spinning shot in a list is checked
// here too, on the level files alone (no play): it comes from few shooters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/aliens/AlienStates.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/frontend/campaign/list_play.h"

namespace {

enum class Player { Sweeper, Dodger };

struct FairCase {
    ListCase list;
    DifficultyLevel difficulty;
    Player player;
    int delay;  // frames of the title before Play: each delay gives other random draws
};

const char* DifficultyName(DifficultyLevel d) { return d == Easy ? "Easy" : "Normal"; }
const char* PlayerName(Player p) { return p == Player::Sweeper ? "sweeper" : "dodger"; }

std::string CaseName(const FairCase& c) {
    return std::string(c.list.name) + "_" + DifficultyName(c.difficulty) + "_" + PlayerName(c.player) + "_" +
           std::to_string(c.delay);
}

void PrintTo(const FairCase& c, std::ostream* out) { *out << CaseName(c); }

const int kStartDelays[] = {40, 53, 67, 81, 97};

std::vector<FairCase> AllCases() {
    std::vector<FairCase> v;
    for (const ListCase& list : kLists)
        for (DifficultyLevel d : {Easy, Normal})
            for (Player p : {Player::Sweeper, Player::Dodger})
                for (int delay : kStartDelays) v.push_back({list, d, p, delay});
    return v;
}

// What the player sees in one frame: the shots (their boxes and motion),
// the lasers and beams (columns down to the bottom), the lowest falling
// bonus and a capturer that holds the ship.
struct Shot {
    float x, y, dx, dy, width, height;  // the hit box and its motion a frame
    bool falls;  // kind 10: thrown up, falls back faster and faster
};
struct Column {
    float left, right, top;
};
struct Seen {
    float shipX = 0, shipY = 0, topSpeedX = 3, topSpeedY = 3;
    std::vector<Shot> shots;
    std::vector<Column> columns;
    bool bonus = false;
    float bonusX = 0;
    bool holder = false;
    float holderX = 0, holderWidth = 0;
};

// The frames between what happens and what the player acts on.
constexpr size_t kReactionFrames = 12;
// How far ahead the dodger predicts a shot's flight.
constexpr int kLookAhead = 30;
// A level still running after this many frames (five minutes) counts as a
// stall: the run ends there, the level not cleared, and its line says so.
constexpr uint64_t kStallFrames = 18000;
// The ship's hit box within its 46 x 70 picture, and the room the dodger
// keeps around it.
constexpr float kShipWidth = 46, kHitLeft = 10, kHitTop = 10, kHitRight = 36, kHitBottom = 60, kMargin = 4;

// The hit box of a shot of each kind: its offset from the shot's position
// (after the one pixel all kinds add) and its size.
struct ShotBox {
    float left, top, width, height;
};
ShotBox BoxOf(int kind) {
    switch (kind) {
        case 4: return {0, 0, 15, 14};
        case 5: return {0, 0, 14, 16};
        case 6: return {0, 0, 9, 20};
        case 8: return {0, 0, 15, 24};
        case 9: return {0, 0, 13, 13};
        case 10: return {0, 0, 15, 15};
        case 12: return {4, 4, 35, 37};
        case 14: return {2, 2, 15, 18};
        case 15: return {7, 8, 11, 10};
        case 16: return {1, 1, 10, 10};
        default: return {0, 0, 6, 7};  // kinds 2 and 7
    }
}

Seen Look(const Ship& ship, const EffectsManager& effects) {
    Seen s;
    s.shipX = ship.x;
    s.shipY = ship.y;
    s.topSpeedX = ship.topSpeedX;
    s.topSpeedY = ship.topSpeedY;
    for (const EnemyShot& e : effects.enemyShots) {
        if (e.life <= 0 || e.kind == 13) continue;  // kind 13 never hits
        const float moves = e.kind == 5 ? 2.0f : 1.0f;  // kind 5 moves twice a frame
        const ShotBox box = BoxOf(e.kind);
        s.shots.push_back({e.x + 1 + box.left, e.y + 1 + box.top, e.dx * moves, e.dy * moves, box.width, box.height,
                           e.kind == 10});
    }
    float lowest = -1;
    for (const BonusPickup& b : effects.bonuses)
        if (b.life > 0 && b.y < 560 && b.y > lowest) {
            lowest = b.y;
            s.bonus = true;
            s.bonusX = b.x;
        }
    for (int l = 0; l <= LevelLayerCount && l <= kMaxLayers; ++l) {
        const LevelLayer& layer = l < LevelLayerCount && l < kMaxLayers ? CurrentLevel.layers[l] : ExtraAliens;
        for (const Alien& a : layer.aliens) {
            if (a.active != 1) continue;
            if (a.type == 2 && a.holdsShip == 1) {
                s.holder = true;
                s.holderX = a.x;
                s.holderWidth = a.width;
            }
            // The laser alien's charging flash, then its laser; the great
            // boss's two beams while it rises and falls with them.
            if (a.type == 16 && a.state == Boss && a.charge > 0.7f) s.columns.push_back({a.x + 13, a.x + 43, a.y + 40});
            if (a.type == 22 && a.state == Boss && (a.bossCounter == 900 || a.bossCounter == 300)) {
                s.columns.push_back({a.x + 48, a.x + 56, a.y + 187});
                s.columns.push_back({a.x + 147, a.x + 155, a.y + 187});
            }
        }
    }
    return s;
}

// The seen shots, lasers and beams as they go on from where the player
// sees them, for a ship that starts from (x, y): each shot's box for the
// frames 1..kLookAhead after the player's reaction, kept only when the ship
// could reach it at its top speed.
struct Danger {
    struct Track {
        float x[kLookAhead + 1], y[kLookAhead + 1], width, height;
    };
    const Seen& seen;
    float x, y;
    std::vector<Track> tracks;

    Danger(const Seen& s, float fromX, float fromY) : seen(s), x(fromX), y(fromY) {
        for (const Shot& shot : s.shots) {
            Track track{};
            track.width = shot.width;
            track.height = shot.height;
            float sx = shot.x, sy = shot.y, dy = shot.dy;
            bool reachable = false;
            for (int k = 1 - static_cast<int>(kReactionFrames); k <= kLookAhead; ++k) {
                if (shot.falls) dy = std::min(dy + 0.1f, 4.0f);
                sx += shot.dx;
                sy += dy;
                if (k < 1) continue;
                track.x[k] = sx;
                track.y[k] = sy;
                reachable = reachable || Meets(track, k, x - s.topSpeedX * k, x + s.topSpeedX * k,
                                               y - s.topSpeedY * k, y + s.topSpeedY * k);
            }
            if (reachable) tracks.push_back(track);
        }
    }

    // Whether the shot's box at frame k meets the ship's box for a ship
    // anywhere from (left, top) to (right, bottom).
    static bool Meets(const Track& t, int k, float left, float right, float top, float bottom) {
        return t.x[k] + t.width + kMargin >= left + kHitLeft && t.x[k] - kMargin <= right + kHitRight &&
               t.y[k] + t.height + kMargin >= top + kHitTop && t.y[k] - kMargin <= bottom + kHitBottom;
    }

    // The first frame (1..kLookAhead) at which a shot, laser or beam meets
    // the ship flying towards (tx, ty) at its top speed; 0 when none does.
    // The ship is where the player put it; the shots are where they were
    // seen, moved on by the frames of the player's reaction.
    int FirstHit(float tx, float ty) const {
        const auto shipAt = [&](int k, float* px, float* py) {
            *px = x + std::clamp(tx - x, -seen.topSpeedX * k, seen.topSpeedX * k);
            *py = y + std::clamp(ty - y, -seen.topSpeedY * k, seen.topSpeedY * k);
        };
        int first = 0;
        for (const Column& c : seen.columns)
            for (int k = 0; k <= kLookAhead && (first == 0 || k < first); ++k) {
                float px, py;
                shipAt(k, &px, &py);
                if (c.right + kMargin >= px + kHitLeft && c.left - kMargin <= px + kHitRight &&
                    py + kHitBottom >= c.top) {
                    first = std::max(k, 1);
                    break;
                }
            }
        for (const Track& t : tracks)
            for (int k = 1; k <= kLookAhead && (first == 0 || k < first); ++k) {
                float px, py;
                shipAt(k, &px, &py);
                if (Meets(t, k, px, px, py, py)) {
                    first = k;
                    break;
                }
            }
        return first;
    }
};

class FairTest : public ListPlayTest, public ::testing::WithParamInterface<FairCase> {};

TEST_P(FairTest, PlaysUntilTheGameIsOver) {
    if (!std::getenv("QOR_FAIR")) GTEST_SKIP() << "a long run: scripts/fair.sh runs it";
    const FairCase c = GetParam();
    const int levelsInList = static_cast<int>(LevelFiles(c.list).size());
    ASSERT_GT(levelsInList, 0);
    PreferencesBlock start;
    start.SceneSet = static_cast<int16_t>(c.list.sceneSet);
    start.ChosenWay = c.list.way;
    start.Difficulty = c.difficulty;
    WritePreferences(start);

    std::deque<Seen> seen;
    uint64_t t = 0, levelStart = 0, endFrame = 0;
    int level = 0, cleared = -1;
    bool fireHeld = false, stalled = false, planned = false, started = false;
    float cx = 0, cy = 0, planX = 0, planY = 0;
    const bool tiger = c.list.way == Tiger;

    const auto fire = [&](bool on) {
        if (on == fireHeld) return;
        fireHeld = on;
        if (on) virt::PressKey(VK_SPACE);
        else virt::ReleaseKey(VK_SPACE);
    };
    const auto over = [&](int levelsCleared) {
        cleared = levelsCleared;
        endFrame = t;
        fire(false);
        // Off the title's items, whose hover would pick one as the title
        // comes up again.
        SetMousePosition(0, 0);
    };

    Script([&](const Moment& m) {
        if (Menus(m, static_cast<uint64_t>(c.delay))) return;
        ++t;
        const Ship& ship = *PlayerShip;

        // The referee: levels cleared, the end of the game, a stall.
        if (cleared >= 0) {
            if (t == endFrame + 160) Tap(VK_ESCAPE);  // the game-over screen: no continue
            return;
        }
        if (GameFinished) {
            over(levelsInList);
            return;
        }
        if (LevelNumber != level) {
            level = LevelNumber;
            levelStart = t;
        }
        if (ship.energy <= 0) {
            over(LevelNumber - 1);
            return;
        }
        if (t - levelStart > kStallFrames) {
            stalled = true;
            over(LevelNumber - 1);
            Tap(VK_ESCAPE);  // the ship dies: the game-over screen follows
            return;
        }

        // The player: what it saw kReactionFrames ago.
        if (!started) {
            started = true;
            cx = ship.x;
            cy = ship.y;
        }
        seen.push_back(Look(ship, *Effects));
        if (seen.size() <= kReactionFrames) return;
        seen.pop_front();
        const Seen& s = seen.front();
        fire(true);

        float tx = 400 + 330 * static_cast<float>(std::sin(static_cast<double>(t) * 0.021));
        float ty = 470 + 40 * static_cast<float>(std::sin(static_cast<double>(t) * 0.05));
        if (s.holder) tx = s.holderX + s.holderWidth / 2 - 23;
        else if (s.bonus) tx = s.bonusX - 8;
        ty = tiger ? cy : std::min(ty, 486.0f);
        if (c.player == Player::Dodger) {
            // Keep to a step aside while it stays clear; else the course when
            // it is clear; else the nearest clear step aside, or the one hit
            // latest.
            const Danger danger(s, cx, cy);
            if (planned && (danger.FirstHit(planX, planY) != 0 || (planX == cx && planY == cy))) planned = false;
            if (!planned && danger.FirstHit(tx, ty) != 0) {
                int latest = -1;
                float bestCost = 1e9f;
                for (int oy = tiger ? 0 : -2; oy <= (tiger ? 0 : 1); ++oy)
                    for (int ox = -10; ox <= 10; ++ox) {
                        const float px = std::clamp(cx + 20.0f * ox, 0.0f, 800 - kShipWidth);
                        const float py = tiger ? cy : std::clamp(cy + 40.0f * oy, 250.0f, 486.0f);
                        const int hit = danger.FirstHit(px, py);
                        const int score = hit == 0 ? kLookAhead + 1 : hit;
                        const float cost = std::fabs(px - cx) + std::fabs(py - cy);
                        if (score > latest || (score == latest && cost < bestCost)) {
                            latest = score;
                            bestCost = cost;
                            planX = px;
                            planY = py;
                        }
                    }
                planned = true;
            }
            if (planned) {
                tx = planX;
                ty = planY;
            }
        }
        cx += std::clamp(tx - cx, -s.topSpeedX, s.topSpeedX);
        cy += std::clamp(ty - cy, -s.topSpeedY, s.topSpeedY);
        SetMousePosition(static_cast<int>(cx), static_cast<int>(cy));
    });
    ASSERT_EQ(RunProgram(), 0);
    ASSERT_GE(cleared, 0) << "the game never ended";

    std::ostringstream line;
    line << c.list.name << " " << DifficultyName(c.difficulty) << " " << PlayerName(c.player) << " " << c.delay
         << " cleared " << cleared << " of " << levelsInList << " frames " << endFrame << (stalled ? " stalled" : "")
         << "\n";
    std::printf("%s", line.str().c_str());
    if (const char* out = std::getenv("QOR_FAIR_OUT")) {
        std::ofstream result(std::string(out) + "/" + CaseName(c) + ".txt");
        result << line.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, FairTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FairCase>& info) { return CaseName(info.param); });

// The alien types that fire each aimed or spinning shot outside a boss
// fight: kind 5 (the two-gun aliens' aimed shot) and kind 7 (the aimed shot,
// and the laser alien's three-way shot).
struct ShotKind {
    int kind;
    std::set<int> shooters;
};
const ShotKind kAimedShots[] = {{5, {12, 21}}, {7, {3, 17, 24, 16}}};
// The most shooters of a kind the level that brings it first may hold.
constexpr int kFewShooters = 4;

class FirstShotsTest : public ListPlayTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FirstShotsTest, EachAimedShotComesFirstFromFewShooters) {
    const ListCase list = GetParam();
    const std::vector<std::string> files = LevelFiles(list);
    ASSERT_FALSE(files.empty()) << "no generated level list under " << BuildFolder();
    for (const ShotKind& shot : kAimedShots) {
        for (size_t n = 0; n < files.size(); ++n) {
            auto level = std::make_unique<LevelImage>();
            std::ifstream file(files[n], std::ios::binary);
            ASSERT_TRUE(file.read(reinterpret_cast<char*>(level.get()), sizeof(LevelImage))) << files[n];
            int shooters = 0;
            for (int l = 0; l < level->layerCount && l < kMaxLayers; ++l)
                for (const Alien& a : level->layers[l].aliens) shooters += a.active == 1 && shot.shooters.count(a.type);
            if (shooters == 0) continue;
            EXPECT_LE(shooters, kFewShooters) << "level " << n + 1 << " (" << files[n] << ") brings kind " << shot.kind
                                              << " first, from " << shooters << " shooters";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, FirstShotsTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
