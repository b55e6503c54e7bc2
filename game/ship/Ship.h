// The player's ship: everything the game keeps about the player during one
// game (pictures, position and speed, energy and score, the weapon with its
// four shot pools and ten arms, the electro shield, capture and twin state,
// and the scrolling background of the player's view). RunGame makes the one
// instance, PlayerShip, after Effects and deletes it at the end of the game.
//
// The member functions are defined beside their subject:
//   game/ship/Ship.cpp        construction, ResetShip, ControlShip, DrawShip, the shield
//   game/ship/Weapons.cpp     FireWeapon, the spawners, UpdateShipShots, ResetWeapons
//   game/ship/Arms.cpp        UpdateSpecialWeapon, UpdateSpecialArms
//   game/ship/Collisions.cpp  BoxesOverlap, CollideShipWithAlien, ShootDownEnemyShot,
//                             ShipExplosion, AlienDestroyed
//   game/ship/Energy.cpp      UpdateEnergy, RunGameOver, IsFirePressed, UpdateBestScore
//   game/scenery/             UpdateBackgroundChange, DrawBackground and the second layers
//   game/aliens/Capture.cpp   PullShip, HoldCapturedShip, DrawHeldShipShadow, ReturnTwinShip
#pragma once

#include <cstdint>

#include "game/ship/Arms.h"
#include "game/ship/Weapons.h"

class QorGraphic;
struct Alien;
struct EnemyShot;

// Speeds of the background tint a frame (the tint lives in 0.5..1): the red
// alert turns the green and blue out, its end brings them back, and the
// great boss's arrival brings them back twice as fast.
constexpr float kRedAlertTintSpeed = -0.01f;
constexpr float kAlertEndTintSpeed = 0.01f;
constexpr float kAlertFastEndTintSpeed = 0.02f;

struct Ship {
    // ---- fields, in record order (all zero until the constructor and
    // ResetShip set them)
    float scrollSpeed = 0;  // background scroll, pixels a frame
    SpecialWeaponArm arms[kArmCount] = {};
    QorGraphic* shipPicture = nullptr;  // 46 x 70 frames: still, moving right, moving left
    QorGraphic* backgroundPicture = nullptr;
    QorGraphic* secondBackgroundPicture = nullptr;  // water, lava or planet layer
    QorGraphic* weaponsPicture = nullptr;           // shots, arms, shield and every effect; BlendAdditive
    QorGraphic* barPicture = nullptr;               // the energy bar
    float backgroundFade = 0;                       // 0..1
    int32_t backgroundPhase = 0;                    // 0 fading out, 1 fading in, 2 shown
    int32_t backgroundKind = 0;                     // BackgroundKind loaded; -1 = none yet
    uint8_t shipReturning = 0;                      // the freed captured ship flies back
    uint8_t captureInProgress = 0;                  // the beam pulls the ship, or the freed ship returns
    float heldShipX = 0, heldShipY = 0, heldShipAngle = 0;
    int32_t score = 0;
    float backgroundTint = 0;  // green and blue factor; below 1 = red alert
    float tintSpeed = 0;       // added to the tint each frame (kRedAlertTintSpeed ...)
    float energy = 0;      // 0..100; 0 or less is the death sequence
    float scrollMode = 0;  // ScrollMode as a float
    int16_t way = 0;       // Way of the game; Tiger (2) keeps the ship on one line
    float x = 0, y = 0;    // top-left corner of the ship's frame
    float speedX = 0, speedY = 0;
    float topSpeedX = 0, topSpeedY = 0;
    float spinAngle = 0;  // degrees turned by a tractor beam; no steering while not 0
    int32_t liveShotCounter = 0;
    float electroShield = 0;  // above 0 the shield is up
    uint8_t specialWeaponOn = 0;
    uint8_t shipHeld = 0;        // a capturer holds the captured ship
    uint8_t twin = 0;            // the twin flies 41 pixels to the right
    int32_t fireMultiplier = 0;  // 2 while the twin flies
    uint8_t waterFlag = 0;
    uint8_t lavaFlag = 0;
    uint8_t autofire = 0;
    uint8_t weaponKind = 0;   // WeaponKind
    uint8_t weaponLevel = 0;  // 0..2
    int32_t maxShots = 0;
    ShipShot mainPool[kMainShots] = {};
    ShipShot fireballPool[kFireballShots] = {};
    ShipShot beamPool[kBeamShots] = {};
    ShipShot boltPool[kBoltShots] = {};

    // ---- record, control and drawing
    // Needs Effects: hands it the weapons picture.
    Ship();
    ~Ship();
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;
    void ResetShip(int16_t way);  // a new game or a continue
    void ControlShip();
    void DrawShip();
    void DrawElectroShield();

    // ---- weapons and shots
    void FireWeapon();
    void SpawnSmallShot(float x, float y, float dx, float dy);
    void SpawnMediumShot(float x, float y, float dx, float dy);
    void SpawnPiercingShot(float x, float y, float dx, float dy);
    void SpawnFireball(float x, float y, float dx, float dy);
    void SpawnLaserBolt(float x, float y, float dx, float dy);
    void SpawnLaserBeam(float x, float y, float dx, float dy);
    int CountFreeBeamSlots();
    void UpdateShipShots();
    void MoveMainShots();
    void MoveFireballs();
    void MoveLaserShots();
    void DrawMainShots();
    void DrawFireballs();
    void DrawLaserShots();
    void ResetWeapons();

    // ---- special weapon arms
    void UpdateSpecialWeapon();
    void UpdateSpecialArms(bool firing);

    // ---- collisions and scoring
    // True when the two rectangles share at least one point (edges included).
    static bool BoxesOverlap(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                             float by2);
    void CollideShipWithAlien(Alien* alien);
    void ShootDownEnemyShot(EnemyShot* shot);
    void ShipExplosion(bool twin);
    // The caller has already set the alien's active byte to 0.
    void AlienDestroyed(Alien* alien);

    // ---- energy, game over and best score
    bool UpdateEnergy();  // true when the game is over (no continue)
    bool RunGameOver();   // true = game over, false = continued (the level is reloaded)
    static bool IsFirePressed();
    void UpdateBestScore();

    // ---- background (defined in game/scenery)
    void UpdateBackgroundChange(int kind, int mode);
    void DrawBackground();
    void DrawPlanetLayers();
    void DrawWaterLayer();
    void DrawLavaLayer();

    // ---- capture and twin ship (defined in game/aliens/Capture.cpp)
    float PullShip(Alien* alien);
    void HoldCapturedShip(float x, float y, float angle, Alien* alien);
    void DrawHeldShipShadow(float x, float y, float angle, Alien* alien);
    bool ReturnTwinShip();
};

// The one ship of the running game; null outside a game.
extern Ship* PlayerShip;

// Kept for the whole run by the control and the shield.
struct ShipRunState {
    int16_t lastMouseX = -1;  // the pointer seen in the last frame of control
    int16_t lastMouseY = -1;
    float speedFactor = 1.0f;  // 2 in a frame in which the mouse moved
    bool firePressed = false;  // fire counted as pressed in the last frame
    int16_t refireCounter = 0;
    int electricVolume = 0;  // the volume last given to ElectricLoop
    float ringAngleA = 0;
    float ringAngleB = 0;
};
extern ShipRunState ShipState;

// Ship sprite frames and the line of the Tiger way.
constexpr float kShipFrameWidth = 46.0f;
constexpr float kShipFrameHeight = 70.0f;
constexpr float kShipBottomY = 486.0f;
