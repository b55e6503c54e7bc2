// Falling bonuses that a destroyed special alien drops, and the praise texts
// that a cleared wave earns.
#pragma once

#include <cstddef>
#include <cstdint>

enum BonusKind : int32_t {
    Shield = 0,
    SpeedUp = 1,
    PowerUp = 2,
    ThousandPoints = 3,
    MaxPower = 4,
    SmartBomb = 5,
    AutoFire = 6,
    Electro = 7,
};
constexpr int kBonusKindCount = 8;

// The kind of each drop is BonusDropTable[rand() % 50]; the ship's
// constructor fills the table. All Shield (0) at program start.
constexpr int kBonusDropTableSize = 50;
extern BonusKind BonusDropTable[kBonusDropTableSize];

struct BonusPickup {
    float life;      // alive while above 0; 1.0 at the drop
    int32_t kind;    // BonusKind
    float x, y;      // top-left corner of the picture
};
static_assert(sizeof(BonusPickup) == 16 && offsetof(BonusPickup, x) == 8, "bonus fields in order");

struct PraiseText {
    float x, y;      // left end and top of the text
    float life;      // 1.0 at spawn; the alpha once 0.9 or less
    int32_t word;    // index into PraiseWords
};
static_assert(sizeof(PraiseText) == 16 && offsetof(PraiseText, word) == 12, "praise text fields in order");

constexpr int kBonusCount = 10;
constexpr int kBonusPictureCount = 10;  // entries 8 and 9 stay null
constexpr int kPraiseTextCount = 10;
constexpr int kPraiseWordCount = 14;
extern const char* const PraiseWords[kPraiseWordCount];

// The smart bomb's 20 damage to every layer alien on its way and to every
// extra alien; a killed alien is switched off and scored.
void SmartBombDamage();
