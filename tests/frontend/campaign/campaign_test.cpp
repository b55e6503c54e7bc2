// A bot plays each of the six level lists of the generated data (two scene
// sets, three ways) from level 1 to the ending through the program's own
// entry: it sweeps the ship across the screen with the mouse, holds fire,
// keeps its energy up with the energy keys (LeftShift with Add), and ends
// a level with N and L only when it has run past its frame budget. It
// records what a long play should show and checks it per list.
//
// The runs are long: they run only when QOR_CAMPAIGN is set, in a Release
// build, one list per process (scripts/campaign.sh). QOR_CAMPAIGN_OUT names
// a folder for a summary per list, which the script joins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/aliens/AlienStates.h"
#include "game/effects/Bonuses.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "platform/core/keys.h"
#include "platform/host/virtual/input_control.h"
#include "platform/host/virtual/virtual.h"
#include "tests/frontend/campaign/list_play.h"
#include "tests/support/game/play_fixture.h"

namespace {

// A level not complete after this many frames (four minutes of play) is
// ended with N and L.
constexpr uint64_t kLevelBudget = 14400;
// Frames of each level in which the bot holds its fire while a capturer
// flies, so that one can dive and beam, until the list has shown a docking.
constexpr uint64_t kSpareCapturer = 6000;
// A pool may stay full this long before it counts as starved.
constexpr int kFullFramesAllowed = 10;

const std::set<int> kBossTypes = {8, 9, 16, 22, 25};
// The laser alien turns boss only from a dive, which a well-aimed bot may
// never let it reach: the six lists together must show it (campaign.sh).
constexpr int kBossFromADive = 16;

// The peak resident size of the process, in kB.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bytes of the heap in use now (live allocations, whatever the process
// keeps resident), in kB.
long HeapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// The live records of each pool of the effects manager.
enum Pool { EnemyShots, Sparks, DebrisPool, LargeShots, Bonuses, Praise, Creatures, PoolCount };
const char* const kPoolNames[PoolCount] = {"enemy shots", "sparks", "debris", "large shots",
                                           "bonuses",     "praise", "creatures"};
const int kPoolSizes[PoolCount] = {kEnemyShotCount, kSparkCount, kDebrisCount, kLargeShotCount,
                                   kBonusCount,     kPraiseTextCount, kCreatureCount};

std::vector<int> LiveCounts(const EffectsManager& e) {
    std::vector<int> n(PoolCount, 0);
    for (const EnemyShot& s : e.enemyShots) n[EnemyShots] += s.life > 0;
    for (const Spark& s : e.sparks) n[Sparks] += s.life > 0;
    for (const Debris& s : e.debris) n[DebrisPool] += s.life > 0;
    for (const LargeShot& s : e.largeShots) n[LargeShots] += s.life > 0;
    for (const BonusPickup& s : e.bonuses) n[Bonuses] += s.life > 0;
    for (const PraiseText& s : e.praiseTexts) n[Praise] += s.life > 0;
    for (const SegmentedCreature& s : e.creatures) n[Creatures] += s.active == 1;
    return n;
}

struct LevelRecord {
    int number = 0;
    uint64_t frames = 0;
    bool skipped = false;
    int background = 0;
    std::vector<int> high = std::vector<int>(PoolCount, 0);
    std::set<int> bossesPlaced;
};

// The bot through one list, frame by frame: what the play shows is counted,
// then the bot flies, fires and keeps its energy up, and the run ends with a
// report and its checks.
class CampaignTest : public ListPlayTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void Frame(const Moment& m);
    void TrackLevels();
    void CountWhatThePlayShows();
    void FlyTheBot();
    std::string Report(const ListCase& list, long peak);
    void Check();

    void StartLevelRecord();
    void Fire(bool on);
    // The death sequence and the continue; true while the ship is dead or
    // just back.
    bool DeadOrContinuing(const Ship& ship);

    std::vector<LevelRecord> levels;
    std::set<int> bossesSeen, backgroundsShown;
    // Per bonus kind: how many dropped and how many the ship picked up.
    int bonusDrops[kBonusKindCount] = {}, bonusPicks[kBonusKindCount] = {};
    int captures = 0, dockings = 0, eggsHatched = 0, deaths = 0, continues = 0;
    int worstFullRun[PoolCount] = {}, fullRun[PoolCount] = {};
    uint8_t wasHeld = 0, wasTwin = 0;
    std::vector<bool> ripeEgg = std::vector<bool>(kEnemyShotCount, false);
    BonusPickup lastBonuses[kBonusCount] = {};
    uint64_t t = 0, deathFrame = 0, levelStart = 0;
    long heapAtLevel2 = -1, heapAtEnd = -1;
    int capturersSeen = 0, beamsSeen = 0;
    uint8_t wasBeaming = 0;
    bool skipAsked = false, fireHeld = false, topUp = false;
};

void CampaignTest::StartLevelRecord() {
    LevelRecord r;
    r.number = LevelNumber;
    r.background = LevelBackground;
    for (int l = 0; l < LevelLayerCount && l < kMaxLayers; ++l)
        for (const Alien& a : CurrentLevel.layers[l].aliens)
            if (a.active == 1 && kBossTypes.count(a.type)) r.bossesPlaced.insert(a.type);
    levels.push_back(r);
    levelStart = t;
    skipAsked = false;
    if (LevelNumber == 2) heapAtLevel2 = HeapInUseKb();
}

void CampaignTest::Fire(bool on) {
    if (on == fireHeld) return;
    fireHeld = on;
    if (on) virt::PressKey(VK_SPACE);
    else virt::ReleaseKey(VK_SPACE);
}

void CampaignTest::Frame(const Moment& m) {
    if (Menus(m, 40)) return;
    ++t;
    TrackLevels();
    CountWhatThePlayShows();
    FlyTheBot();
}

// A new number is a new level (or the end of the list).
void CampaignTest::TrackLevels() {
    if (levels.empty() || (levels.back().number != LevelNumber && !GameFinished)) {
        if (!levels.empty()) levels.back().frames = t - levelStart;
        StartLevelRecord();
    }
    if (GameFinished && levels.back().frames == 0) {
        levels.back().frames = t - levelStart;
        heapAtEnd = HeapInUseKb();
    }
}

// Bosses in their Boss state, captures and dockings, hatched eggs, bonuses
// dropped and picked up, backgrounds shown, and how full each pool runs.
void CampaignTest::CountWhatThePlayShows() {
    const Ship& ship = *PlayerShip;
    for (int l = 0; l <= LevelLayerCount && l <= kMaxLayers; ++l) {
        const LevelLayer& layer = l < LevelLayerCount && l < kMaxLayers ? CurrentLevel.layers[l] : ExtraAliens;
        for (const Alien& a : layer.aliens)
            if (a.active == 1 && a.state == Boss && kBossTypes.count(a.type)) bossesSeen.insert(a.type);
    }
    if (ship.shipHeld && !wasHeld) ++captures;
    if (ship.twin && !wasTwin) ++dockings;
    wasHeld = ship.shipHeld;
    wasTwin = ship.twin;
    for (int i = 0; i < kEnemyShotCount; ++i) {
        const EnemyShot& s = Effects->enemyShots[i];
        if (ripeEgg[i] && (s.life <= 0 || s.timer < 1)) ++eggsHatched;
        ripeEgg[i] = s.life > 0 && s.kind == EnemyShotEgg && s.timer > 49.85f;
    }
    for (int i = 0; i < kBonusCount; ++i) {
        const BonusPickup& was = lastBonuses[i];
        const BonusPickup& now = Effects->bonuses[i];
        if (now.life > 0 && (was.life <= 0 || now.y < was.y) && now.kind >= 0 && now.kind < kBonusKindCount)
            ++bonusDrops[now.kind];
        // Gone while it was still on the screen and at the ship.
        if (was.life > 0 && now.life <= 0 && was.y + 2 <= 600 && std::fabs(was.x - ship.x) < 80 &&
            std::fabs(was.y - ship.y) < 100 && was.kind >= 0 && was.kind < kBonusKindCount)
            ++bonusPicks[was.kind];
        lastBonuses[i] = now;
    }
    if (ship.backgroundPhase == 2) backgroundsShown.insert(ship.backgroundKind);
    const std::vector<int> live = LiveCounts(*Effects);
    for (int p = 0; p < PoolCount; ++p) {
        levels.back().high[p] = std::max(levels.back().high[p], live[p]);
        fullRun[p] = live[p] >= kPoolSizes[p] ? fullRun[p] + 1 : 0;
        worstFullRun[p] = std::max(worstFullRun[p], fullRun[p]);
    }
}

bool CampaignTest::DeadOrContinuing(const Ship& ship) {
    if (ship.energy <= 0) {
        // The death sequence (101 frames), the game-over screen's fade-in,
        // then fire to continue.
        if (fireHeld) {
            Fire(false);
            ++deaths;
            deathFrame = t;
        }
        if (t == deathFrame + 160) {
            Tap(VK_SPACE, 2);
            ++continues;
        }
        return true;
    }
    return t < deathFrame + 165;
}

void CampaignTest::FlyTheBot() {
    const Ship& ship = *PlayerShip;
    if (GameFinished) {
        Fire(false);  // the ending waits for fire to be released
        return;
    }
    if (DeadOrContinuing(ship)) return;
    // Where to fly: under a beaming capturer (holding fire, so that the
    // beam can take the ship), under the capturer that holds it (to shoot
    // it down and free the ship, which then docks as the twin), to a
    // falling bonus, or else sweeping the screen.
    const Alien* beaming = nullptr;
    const Alien* holder = nullptr;
    const Alien* capturer = nullptr;
    for (int l = 0; l <= LevelLayerCount && l <= kMaxLayers; ++l) {
        const LevelLayer& layer = l < LevelLayerCount && l < kMaxLayers ? CurrentLevel.layers[l] : ExtraAliens;
        for (const Alien& a : layer.aliens) {
            if (a.active != 1 || a.type != 2) continue;
            ++capturersSeen;
            capturer = &a;
            if (a.beaming == 1) beaming = &a;
            if (a.holdsShip == 1) holder = &a;
        }
    }
    const BonusPickup* bonus = nullptr;
    for (const BonusPickup& b : Effects->bonuses)
        if (b.life > 0 && b.y < 560 && (!bonus || b.y > bonus->y)) bonus = &b;
    if (beaming && !wasBeaming) ++beamsSeen;
    wasBeaming = beaming != nullptr;
    double x = 400 + 330 * std::sin(static_cast<double>(t) * 0.021);
    if (beaming && !ship.shipHeld) x = beaming->x + beaming->width / 2 - 23;
    else if (holder) x = holder->x + holder->width / 2 - 23;
    else if (bonus) x = bonus->x - 8;
    // Until the list has shown a docking, the capturer is spared (for a
    // while in each level) until it has dived and beamed.
    const bool letItBeam =
        dockings == 0 && !ship.shipHeld && (beaming || (capturer && t - levelStart < kSpareCapturer));
    Fire(!letItBeam);
    SetMousePosition(static_cast<int>(x), static_cast<int>(470 + 40 * std::sin(static_cast<double>(t) * 0.05)));
    // The energy keys keep the ship alive; a level that takes too long is
    // ended with N and L.
    if (!topUp && ship.energy < 60) {
        topUp = true;
        virt::PressKey(VK_LSHIFT);
        virt::PressKey(VK_ADD);
    } else if (topUp && ship.energy > 95) {
        topUp = false;
        virt::ReleaseKey(VK_ADD);
        virt::ReleaseKey(VK_LSHIFT);
    }
    if (!skipAsked && t - levelStart > kLevelBudget) {
        skipAsked = true;
        levels.back().skipped = true;
        virt::PressKey('L');
        Tap('N', 2);
        virt::AtPoll(virt::Polls() + 20000, [] { virt::ReleaseKey('N'); });
        virt::AtFrame(virt::FramesPresented() + 3, [] { virt::ReleaseKey('L'); });
    }
}

std::string CampaignTest::Report(const ListCase& list, long peak) {
    std::set<int> bossesPlaced;
    std::ostringstream report;
    report << list.name << ": " << levels.size() << " levels\n";
    for (const LevelRecord& r : levels) {
        if (!r.skipped) bossesPlaced.insert(r.bossesPlaced.begin(), r.bossesPlaced.end());
        report << "  level " << r.number << (r.skipped ? " skipped" : " played") << " in " << r.frames
               << " frames, background " << r.background << ", high-water:";
        for (int p = 0; p < PoolCount; ++p) report << " " << kPoolNames[p] << " " << r.high[p];
        report << "\n";
    }
    const auto join = [](const std::set<int>& s) {
        std::string out;
        for (int v : s) out += " " + std::to_string(v);
        return out;
    };
    const auto counts = [](const int (&n)[kBonusKindCount]) {
        std::string out;
        for (int v : n) out += " " + std::to_string(v);
        return out;
    };
    report << "  bosses placed" << join(bossesPlaced) << ", in Boss state" << join(bossesSeen) << "\n"
           << "  captures " << captures << ", dockings " << dockings << ", eggs hatched " << eggsHatched
           << ", deaths " << deaths << ", continues " << continues << ", capturer frames " << capturersSeen
           << ", beams " << beamsSeen << "\n"
           << "  bonuses of each kind (0.." << kBonusKindCount - 1 << ") dropped" << counts(bonusDrops)
           << ", picked up" << counts(bonusPicks) << "; backgrounds shown" << join(backgroundsShown) << "\n"
           << "  longest full run:";
    for (int p = 0; p < PoolCount; ++p) report << " " << kPoolNames[p] << " " << worstFullRun[p];
    report << "\n  memory: peak resident " << peak / 1024 << " MB; heap in use at level 2 " << heapAtLevel2
           << " kB, at the end of the list " << heapAtEnd << " kB\n";
    if (const char* out = std::getenv("QOR_CAMPAIGN_OUT")) {
        std::ofstream summary(std::string(out) + "/" + list.name + ".txt");
        summary << report.str() << "bonus-picks" << counts(bonusPicks) << "\nboss-types" << join(bossesSeen)
                << "\nbonus-drops" << counts(bonusDrops) << "\n"
                << "captures " << captures << "\ndockings " << dockings << "\neggs " << eggsHatched << "\n"
                << "peak-kb " << peak << "\nheap-growth-kb " << (heapAtEnd - heapAtLevel2) << "\n";
    }
    return report.str();
}

void CampaignTest::Check() {
    int skipped = 0;
    std::set<int> bossesPlaced, backgroundsListed;
    for (const LevelRecord& r : levels) {
        skipped += r.skipped;
        if (!r.skipped) bossesPlaced.insert(r.bossesPlaced.begin(), r.bossesPlaced.end());
        backgroundsListed.insert(r.background);
    }
    EXPECT_EQ(GameFinished, 1);
    EXPECT_TRUE(virt::MessageBoxes().empty()) << virt::MessageBoxes().front().text;
    EXPECT_GE(levels.size(), 2u);
    EXPECT_LE(skipped * 10, static_cast<int>(levels.size())) << "more than one level in ten skipped";
    for (int type : bossesPlaced) {
        if (type != kBossFromADive) {
            EXPECT_TRUE(bossesSeen.count(type)) << "boss " << type << " never in its Boss state";
        }
    }
    for (int kind : backgroundsListed) EXPECT_TRUE(backgroundsShown.count(kind)) << "background " << kind << " never shown";
    EXPECT_GE(captures, 1);
    EXPECT_GE(dockings, 1);
    EXPECT_GE(eggsHatched, 1);
    for (int p = 0; p < PoolCount; ++p)
        EXPECT_LE(worstFullRun[p], kFullFramesAllowed) << kPoolNames[p] << " full for too long";
}

TEST_P(CampaignTest, TheBotPlaysTheListToTheEnding) {
    if (!std::getenv("QOR_CAMPAIGN")) GTEST_SKIP() << "a long run: scripts/campaign.sh runs it";
    const ListCase list = GetParam();
    PreferencesBlock start;
    start.SceneSet = static_cast<int16_t>(list.sceneSet);
    start.ChosenWay = list.way;
    WritePreferences(start);

    Script([&](const Moment& m) { Frame(m); });
    ASSERT_EQ(RunProgram(), 0);
    std::printf("%s", Report(list, PeakResidentKb()).c_str());
    Check();
}

INSTANTIATE_TEST_SUITE_P(Lists, CampaignTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
