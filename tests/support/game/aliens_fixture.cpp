/*
 * Writes the pictures, sprite list, levels and dive paths as files and lets the game's own loaders
 * read them, so writing must come before loading. SetUp leaves the ship, the effects and the level
 * settings in globals that the game code shares, and TearDown frees what was allocated. In
 * between, a test starts a level, places aliens into its records, steps frames and counts the live
 * shots or debris in Effects.
 */
#include "tests/support/game/aliens_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "game/LevelStart.h"
#include "game/aliens/AlienStates.h"
#include "game/aliens/Scene.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "tests/support/files.h"

namespace {

// Starting lives by type, chosen so that every life band of the bosses is
// reached in order.
const int kLives[26] = {0, 0, 4, 2, 1, 3, 4, 4, 700, 1000, 6, 1, 6, 2, 1, 1, 40, 2, 8, 8, 5, 6, 2000, 3, 3, 3000};

}  // namespace

// Later lines override the 40 x 40 default; frame 27 matches none and keeps it. SetUp sizes the
// pictures from here and PlaceDetached the alien records, so the two agree.
void AliensTest::FrameSize(int frame, int* width, int* height) {
    int w = 40, h = 40;
    if (frame >= 3 && frame <= 9) w = h = 50;         // 7, 6
    if (frame == 10) w = h = 60;                      // capturer
    if (frame == 14) { w = 56; h = 60; }              // 10
    if (frame == 15) w = h = 120;                     // 8
    if (frame == 16) { w = 110; h = 130; }            // 9
    if (frame == 17 || frame == 32) { w = 56; h = 50; }  // 12, 21
    if (frame >= 22 && frame <= 24) { w = 56; h = 60; }  // 16
    if (frame == 25 || frame == 26) w = h = 50;       // 18, 19
    if (frame >= 29 && frame <= 31) w = h = 50;       // 20
    if (frame >= 33 && frame <= 36) w = h = 200;      // 22
    if (frame == 39) w = h = 160;                     // 25
    *width = w;
    *height = h;
}

void AliensTest::SetUp() {
    GameTest::SetUp();
    // A failed ASSERT in the base returns from the base alone, so it must be checked here.
    if (HasFatalFailure()) return;
    // Every sprite of the weapons sheet opaque and bright (the sheet adds).
    ASSERT_TRUE(WritePicture("data\\gfx\\weapons.tga", 512, 512, 0xFF60E0FFu));
    ASSERT_TRUE(WritePicture("data\\gfx\\shippy.tga", 46, 210, 0xFFFF4040u));
    ASSERT_TRUE(WritePicture("data\\gfx\\bar1.tga", 64, 120, 0xFF00FF00u));
    ASSERT_TRUE(WritePicture("data\\gfx\\jungle.tga", 256, 256, 0xFF204020u));
    ASSERT_TRUE(WritePicture("data\\gfx\\fonte2.tga", 128, 128, 0xFFFFFFFFu));
    const char* bonuses[] = {"shield", "speedup", "powerup", "bonus1000", "maxpower", "smartbomb", "autofire", "electro"};
    for (const char* name : bonuses)
        ASSERT_TRUE(WritePicture(std::string("data\\gfx\\bonus\\") + name + ".tga", 32, 32, 0xFFFFFF00u));

    std::vector<std::string> ini = {"[ALIENSGFX]"};
    for (int frame = 1; frame <= 39; frame++) {
        int w, h;
        FrameSize(frame, &w, &h);
        char name[32];
        std::snprintf(name, sizeof name, "a%02d.tga", frame);
        // Each frame its own colour, so that a screenshot tells them apart.
        uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(frame * 53 % 256) << 16) |
                          (static_cast<uint32_t>(frame * 97 % 256) << 8) | static_cast<uint32_t>(frame * 31 % 256);
        // The OR lifts each colour channel to at least 64, so no frame is near black: frame 1
        // starts as 35 61 1F in hex and becomes 75 61 5F.
        ASSERT_TRUE(WritePicture(std::string("data\\sprites\\") + name, w, h, colour | 0x00404040u));
        ini.push_back("A" + std::to_string(frame) + "=" + name);
    }
    ini.push_back("[SPRITES]");
    for (int type = 2; type <= 25; type++) {
        ini.push_back("SP" + std::to_string(type) + "=1");
        ini.push_back("LIFE" + std::to_string(type) + "=" + std::to_string(kLives[type]));
    }
    ASSERT_TRUE(WriteIni("data\\sprites\\sprites.ini", CrLf(ini)));
    LoadSprites();
    LoadTestSounds(OeufSound, eggSoundFrames);
    if (HasFatalFailure()) return;

    Effects = new EffectsManager();
    PlayerShip = new Ship();
    // These globals outlive a test, so they are set again here instead of being inherited from the
    // one before.
    ClearExtraAliens();
    LevelNumber = 1;
    LevelFireOdds = 600;
    MaxDivers = 2;
    KamikazePathCount = 0;
}

// Frees the game objects and paths before the base fixture goes, and nulls the pointers so that no
// later test finds a freed object.
void AliensTest::TearDown() {
    delete PlayerShip;
    PlayerShip = nullptr;
    delete Effects;
    Effects = nullptr;
    for (KamikazePath& path : KamikazePaths) path.FreePathPoints();
    KamikazePathCount = 0;
    FreeLayerPaths(true);
    GameTest::TearDown();
}

void AliensTest::StartTestLevel(const LevelImage& level) {
    ASSERT_TRUE(WriteLevel("data\\levels\\test.lvl", level));
    std::string path = FullPath("data\\levels\\test.lvl");
    ASSERT_TRUE(StartLevel(path.c_str()));
}

std::unique_ptr<LevelImage> AliensTest::OneLayerLevel(const std::vector<Alien>& aliens, double x0, double y0,
                                                      double x1, double y1) {
    auto level = NewLevel(0);
    level->layerCount = 1;
    LevelLayer& layer = level->layers[0];
    layer.startPosition = 80;  // the scroll starts at height + 80
    // At most 32 aliens are taken; further ones are left out.
    for (size_t i = 0; i < aliens.size() && i < 32; i++) layer.aliens[i] = aliens[i];
    layer.segmentCount = 1;
    layer.segments[0] = StraightSegment(x0, y0, x1, y1);
    return level;
}

void AliensTest::LoadDivePaths(const std::vector<BezierSegment>& paths) {
    for (size_t i = 0; i < paths.size(); i++) {
        LevelLayer layer;
        // Just two fields are set below; the rest must be zero and not whatever the stack held.
        std::memset(&layer, 0, sizeof layer);
        layer.segmentCount = 1;
        layer.segments[0] = paths[i];
        ASSERT_TRUE(WriteLayer("data\\kamikaze\\kami" + std::to_string(i) + ".spl", layer));
    }
    ASSERT_EQ(LoadKamikazePaths(), static_cast<int>(paths.size()));
}

void AliensTest::Frame() {
    UpdateGameScene(0);
    PresentFrames(1);
}

void AliensTest::Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
}

// Fills a record by hand instead of flying an alien into place, replacing all that the slot held.
// Returns null when GetAlien gives no record; otherwise the pointer is to the level's own record,
// so a test can watch the game change it.
Alien* AliensTest::PlaceDetached(int slot, int type, float x, float y, int state) {
    Alien* alien = CurrentLevel.GetAlien(0, slot);
    if (alien == nullptr) return nullptr;
    int w, h;
    Alien record = MakeAlien(type, 40, 40, x, y);
    FrameSize(AlienTypeTable[type].firstFrame, &w, &h);
    // The 40 x 40 given to MakeAlien is replaced by the true size of the type's first frame.
    record.width = static_cast<float>(w);
    record.height = static_cast<float>(h);
    record.frame = record.firstFrame = AlienTypeTable[type].firstFrame;
    record.lastFrame = AlienTypeTable[type].lastFrame;
    record.frameDelay = 2;
    record.x = record.anchorX = x;
    record.y = record.anchorY = y;
    record.targetX = x;
    record.targetY = y;
    record.life = record.maxLife = static_cast<float>(AlienLives[type]);
    record.charge = 1.0f;
    record.detached = 1;
    record.pathPosition = 99999;
    record.state = state;
    record.diveDelay = 1000;
    *alien = record;
    return alien;
}

// A negative kind counts all kinds; entries with no life left are skipped.
int AliensTest::LiveShots(int kind) const {
    int n = 0;
    for (const EnemyShot& shot : Effects->enemyShots)
        if (shot.life > 0 && (kind < 0 || shot.kind == kind)) n++;
    return n;
}

int AliensTest::LiveDebris(int kind) const {
    int n = 0;
    for (const Debris& d : Effects->debris)
        if (d.life > 0 && (kind < 0 || d.kind == kind)) n++;
    return n;
}

int AliensTest::LiveLargeShots(int kind) const {
    int n = 0;
    for (const LargeShot& s : Effects->largeShots)
        if (s.life > 0 && (kind < 0 || s.kind == kind)) n++;
    return n;
}

// Testing a seed uses up its draws, so the generator is seeded again on success: if 7 is the first
// seed to pass, the caller's next draws are the ones just tested. No other draw may come between.
// Seeds start at 1, so 0 marks that none below 2000000 worked.
unsigned AliensTest::SeedWhere(const std::function<bool()>& draws) {
    for (unsigned seed = 1; seed < 2000000; seed++) {
        srand(seed);
        if (draws()) {
            srand(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 0;
}

void AliensTest::SaveScreenshot(const std::string& name) {
    // The link leads to the running test program, so the folder lands beside it whatever the
    // working directory is.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path folder = exe.parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    std::string windowsPath = qortest::WindowsForm((folder / (name + ".png")).string());
    QorGraphic* grab = CreatePicture();
    grab->SaveScreenshot(windowsPath.c_str(), ScreenshotPNG, 800, 600);
    delete grab;
}
