#include <cstdlib>

#include "tests/game/effects/effects_fixture.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"

namespace {

class EnemyShotsTest : public EffectsTest {
protected:
    EnemyShot& Shot(int i = 0) { return Effects->enemyShots[i]; }
};

// Kind, damage and hit box (x + 1 + ox, y + 1 + oy, w, h).
struct KindCase {
    EnemyShotKind kind;
    float damage;
    float ox, oy, w, h;
};
const KindCase kKinds[] = {
    {EnemyShotPellet, 2.5f, 0, 0, 6, 7},  {EnemyShotBall, 2.5f, 0, 0, 15, 14},   {EnemyShotSpinner, 5.0f, 0, 0, 14, 16},
    {EnemyShotMissile, 6.0f, 0, 0, 9, 20}, {EnemyShotAimed, 2.5f, 0, 0, 6, 7},    {EnemyShotEgg, 2.5f, 0, 0, 15, 24},
    {EnemyShotSpore, 7.5f, 0, 0, 13, 13},  {EnemyShotFaller, 7.5f, 0, 0, 15, 15}, {EnemyShotGlow, 15.0f, 4, 4, 35, 37},
    {EnemyShotBlob, 10.0f, 2, 2, 15, 18},  {EnemyShotStar, 5.0f, 7, 8, 11, 10},   {EnemyShotFlare, 15.0f, 1, 1, 10, 10},
};

TEST_F(EnemyShotsTest, EachKindHitsWithItsDamageAndBoxEdgesTouching) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.kind);
        // Right edge of the shot's box on the ship's left edge (410): a hit.
        const float touchX = 410 - 1 - c.ox - c.w;
        const float y = 460;
        Effects->ResetEffects();
        PlayerShip->energy = 50;
        Effects->SpawnEnemyShot(touchX, y, 0, 0, c.kind);
        EXPECT_EQ(c.damage, Shot().damage);
        Effects->UpdateEnemyShots();
        EXPECT_EQ(0, Shot().life);
        EXPECT_FLOAT_EQ(50 - c.damage, PlayerShip->energy);
        EXPECT_EQ(6, LiveDebris(DebrisPellet));
        EXPECT_EQ(6, LiveDebris(DebrisRisingBit));

        // One pixel further left: no hit.
        Effects->ResetEffects();
        PlayerShip->energy = 50;
        Effects->SpawnEnemyShot(touchX - 1, y, 0, 0, c.kind);
        Effects->UpdateEnemyShots();
        EXPECT_GT(Shot().life, 0);
        EXPECT_EQ(50, PlayerShip->energy);

        // Bottom edge of the box on the ship's top edge (440): a hit.
        Effects->ResetEffects();
        Effects->SpawnEnemyShot(415, 440 - 1 - c.oy - c.h, 0, 0, c.kind);
        Effects->UpdateEnemyShots();
        EXPECT_EQ(0, Shot().life);
    }
}

TEST_F(EnemyShotsTest, TheAfterImageNeverHitsAndFades) {
    Effects->SpawnEnemyShot(415, 450, 0, 0, EnemyShotAfterImage);
    int frames = 0;
    while (Shot().life > 0 && frames < 100) {
        Effects->UpdateEnemyShots();
        frames++;
    }
    EXPECT_EQ(50, PlayerShip->energy);
    EXPECT_EQ(10, frames);
}

TEST_F(EnemyShotsTest, ShotsOnTheScreenEdgesStayAlive) {
    struct Edge {
        float x, y;
        bool alive;
    } edges[] = {{800, 100, true},  {800.01f, 100, false}, {100, 600, true}, {100, 600.01f, false},
                 {-10, 100, true},  {-10.01f, 100, false}, {100, 0, true},   {100, -0.01f, false}};
    for (const Edge& e : edges) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y);
        Effects->ResetEffects();
        Effects->SpawnEnemyShot(e.x, e.y, 0, 0, EnemyShotPellet);
        Effects->UpdateEnemyShots();
        EXPECT_EQ(e.alive, Shot().life > 0);
    }
}

TEST_F(EnemyShotsTest, TheShieldTakesTheHitAndTheDamageStopsAtZero) {
    PlayerShip->electroShield = 0.5f;
    Effects->SpawnEnemyShot(415, 450, 0, 0, EnemyShotFlare);
    Effects->UpdateEnemyShots();
    EXPECT_EQ(50, PlayerShip->energy);
    EXPECT_EQ(6, LiveDebris(DebrisShieldBit));
    EXPECT_EQ(0, LiveDebris(DebrisPellet) + LiveDebris(DebrisRisingBit));

    PlayerShip->electroShield = 0;
    PlayerShip->energy = 1;
    Effects->SpawnEnemyShot(415, 450, 0, 0, EnemyShotFlare);
    Effects->UpdateEnemyShots();
    EXPECT_EQ(0.0f, PlayerShip->energy);
}

TEST_F(EnemyShotsTest, TheTwinIsLostOnlyWhenTheShipIsNotHit) {
    PlayerShip->twin = 1;
    PlayerShip->fireMultiplier = 2;
    // Over both boxes: only the ship is hit.
    Effects->SpawnEnemyShot(430, 450, 0, 0, EnemyShotGlow);
    Effects->UpdateEnemyShots();
    EXPECT_EQ(35, PlayerShip->energy);
    EXPECT_EQ(1, PlayerShip->twin);

    // Over the twin alone: the twin is lost, the energy kept.
    Effects->SpawnEnemyShot(460, 450, 0, 0, EnemyShotPellet);
    Effects->UpdateEnemyShots();
    EXPECT_EQ(0, Shot().life);
    EXPECT_EQ(0, PlayerShip->twin);
    EXPECT_EQ(1, PlayerShip->fireMultiplier);
    EXPECT_EQ(35, PlayerShip->energy);
}

TEST_F(EnemyShotsTest, AnEggHatchesOnItsFiveHundredAndFirstFrameOrStartsAgain) {
    // A started layer with free records.
    CurrentLevel.layerCount = 1;
    LevelLayerCount = 1;
    CurrentLevel.layers[0].startPosition = 100;
    ScrollPosition = 0;
    Effects->SpawnEnemyShot(100, 100, 0, 0, EnemyShotEgg);
    for (int frame = 1; frame <= 500; frame++) Effects->UpdateEnemyShots();
    EXPECT_GT(Shot().life, 0);
    Effects->UpdateEnemyShots();
    EXPECT_EQ(0, Shot().life);
    EXPECT_EQ(1, CurrentLevel.layers[0].aliens[0].active);
    EXPECT_EQ(6, LiveDebris(DebrisDust));

    // No layer to hatch into: the egg lives on and its timer starts again.
    CurrentLevel.Clear();
    LevelLayerCount = 0;
    Effects->ResetEffects();
    Effects->SpawnEnemyShot(100, 100, 0, 0, EnemyShotEgg);
    for (int frame = 1; frame <= 501; frame++) Effects->UpdateEnemyShots();
    EXPECT_GT(Shot().life, 0);
    EXPECT_EQ(0, Shot().timer);
}

TEST_F(EnemyShotsTest, ASporeBurstsOnItsFifteenHundredAndFirstFrame) {
    Effects->SpawnEnemyShot(400, 100, 0, 0, EnemyShotSpore);
    for (int frame = 1; frame <= 1500; frame++) Effects->UpdateEnemyShots();
    EXPECT_GT(Shot().life, 0);
    EXPECT_LE(Shot().y, 400);  // it sank at most 0.2 a frame
    Effects->UpdateEnemyShots();
    EXPECT_EQ(0, Shot().life);
    EXPECT_EQ(6, LiveDebris(DebrisDust));
    EXPECT_EQ(50, PlayerShip->energy);
}

TEST_F(EnemyShotsTest, TheGlowClampsItsSizeAndNeverDividesByZero) {
    // Size 3 draws as 1.5: the same pixels from the same draws.
    FillScreen(0, 0, 0);
    srand(7);
    Effects->DrawGlow(300, 300, 1.5f);
    Screen reference = ReadScreen();
    FillScreen(0, 0, 0);
    srand(7);
    Effects->DrawGlow(300, 300, 3);
    EXPECT_EQ(reference.rgb, ReadScreen().rgb);
    // Sizes whose n truncates to 0 take n = 1.
    Effects->DrawGlow(300, 300, 0.001f);
    Effects->DrawGlow(300, 300, -2);
}

// The blend state decides the look: the weapons picture adds (mode 0), so
// a white spark over a light screen saturates to white; the egg is drawn
// over it in mode 1 (pure red, nothing added), and the picture is back in
// mode 0 afterwards.
TEST_F(EnemyShotsTest, BlendModesOnTheBackBuffer) {
    const int white = 0xF8FCF8;  // 16-bit white read back
    FillScreen(0.6f, 0.6f, 0.6f);
    Effects->SpawnSpark(203, 203, 0, 0, 0);  // drawn at (x - 4, y - 4), 7 x 7
    Effects->SpawnEnemyShot(100, 100, 0, 0, EnemyShotEgg);
    Effects->UpdateEnemyShots();
    Screen screen = ReadScreen();
    // The sprite's centre is half a pixel left of and above the spark's.
    const int sx = static_cast<int>(Effects->sparks[0].x) - 1;
    const int sy = static_cast<int>(Effects->sparks[0].y) - 1;
    EXPECT_EQ(white, static_cast<int>(screen.At(sx, sy)));
    EXPECT_GE(screen.R(107, 112), 0xF0);
    EXPECT_LE(screen.G(107, 112), 0x10);

    // After the egg: a second frame's spark adds again.
    FillScreen(0.6f, 0.6f, 0.6f);
    Effects->ResetEffects();
    Effects->SpawnSpark(503, 303, 0, 0, 0);
    Effects->UpdateEnemyShots();
    screen = ReadScreen();
    EXPECT_EQ(white, static_cast<int>(screen.At(static_cast<int>(Effects->sparks[0].x) - 1,
                                                static_cast<int>(Effects->sparks[0].y) - 1)));
}

TEST_F(EnemyShotsTest, BlendedKindsAreDrawnInTheFrameTheyHit) {
    // Kind and the centre of its sprite drawn at (418, 450).
    struct Case {
        EnemyShotKind kind;
        int x, y;
    };
    const Case cases[] = {{EnemyShotStar, 431, 463}, {EnemyShotFlare, 423, 455}};
    for (const Case& c : cases) {
        const EnemyShotKind kind = c.kind;
        SCOPED_TRACE(kind);
        Effects->ResetEffects();
        FillScreen(0, 0, 0);
        Effects->SpawnEnemyShot(418, 450, 0, 0, kind);
        Effects->UpdateEnemyShots();
        EXPECT_EQ(0, Effects->enemyShots[0].life);
        Screen screen = ReadScreen();
        EXPECT_GT(screen.B(c.x, c.y), 0x80);
    }
}

}  // namespace
