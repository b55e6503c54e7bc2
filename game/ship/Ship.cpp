// The ship record: construction, the reset for a new game or a continue,
// steering and firing, and the drawing of the ship, its twin and the
// electro shield.

#include "game/ship/Ship.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/Bonuses.h"
#include "game/effects/EffectsManager.h"
#include "game/scenery/Backgrounds.h"
#include "game/sound/SoundBank.h"

// Sets up the ship, moves it by keys, gamepad and mouse, and draws it with its shadow, twin and
// shield. The constructor loads the pictures and ends in ResetShip, which also serves a continue
// and therefore leaves pictures alone. ControlShip changes position and calls FireWeapon; DrawShip
// then picks the sprite frame from the speed that steering left behind, and charges or drains the
// shield. Pointer, refire and shield sound memory sit in ShipState, outside the Ship, so ResetShip
// does not clear them.
Ship* PlayerShip = nullptr;
ShipRunState ShipState;

namespace {

RunStateRegistration shipStateReset([] {
    ShipState = ShipRunState{};
    // The pointer is only cleared here, not deleted, so the instance must be freed by its owner.
    PlayerShip = nullptr;
});

QorGraphic* LoadShipPicture(const char* file) {
    QorGraphic* picture = CreatePicture();
    picture->LoadPicture(MakeFullPath(file), true, true);
    return picture;
}

void DeletePicture(QorGraphic*& picture) {
    delete picture;
    picture = nullptr;
}

// One axis of steering: toward the held side by 1 a frame up to the limit,
// back toward 0 by 1 a frame when neither side is held.
void SteerAxis(float& speed, bool less, bool more, float limit) {
    // With both sides held the two steps cancel, as in 0 to -1 and back to 0, and the slowing
    // branch is skipped, so the ship keeps its drift.
    if (less) {
        speed -= 1.0f;
        if (speed <= -limit) speed = -limit;
    }
    if (more) {
        speed += 1.0f;
        if (speed >= limit) speed = limit;
    }
    if (!less && !more) {
        if (speed > 0) {
            speed -= 1.0f;
            if (speed < 0) speed = 0;
        }
        if (speed < 0) {
            speed += 1.0f;
            if (speed > 0) speed = 0;
        }
    }
}

}  // namespace

Ship::Ship() {
    for (BonusKind& kind : BonusDropTable) kind = ThousandPoints;
    const BonusKind runs[] = {Shield, PowerUp, SpeedUp, SmartBomb, Electro, AutoFire};
    for (int run = 0; run < 6; run++) {
        // The six kinds fill entries 0 to 29 in runs of five: run 3 with i = 2 writes SmartBomb to
        // entry 17. Entries 30 to 48 keep ThousandPoints.
        for (int i = 0; i < 5; i++) BonusDropTable[run * 5 + i] = runs[run];
    }
    BonusDropTable[49] = MaxPower;

    barPicture = LoadShipPicture("data\\gfx\\bar1.tga");
    shipPicture = LoadShipPicture("data\\gfx\\shippy.tga");
    weaponsPicture = LoadShipPicture("data\\gfx\\weapons.tga");
    weaponsPicture->SetBlendMode(BlendAdditive);
    // Effects gets the pointer, but the Ship remains the owner and deletes the picture in its
    // destructor.
    Effects->SetWeaponsPicture(weaponsPicture);

    backgroundKind = -1;
    backgroundPhase = 0;
    backgroundFade = 0;
    spinAngle = 0;
    // With phase 0 and no kind yet this loads the Jungle background at once.
    UpdateBackgroundChange(Jungle, ScrollSlow);

    Effects->ResetEffects();
    ResetShip(Preferences.ChosenWay);
}

Ship::~Ship() {
    DeletePicture(barPicture);
    DeletePicture(secondBackgroundPicture);
    DeletePicture(shipPicture);
    DeletePicture(backgroundPicture);
    DeletePicture(weaponsPicture);
}

void Ship::ResetShip(int16_t newWay) {
    autofire = 0;
    spinAngle = 0;
    // These values also decide the first weapon, since UpdateEnergy overwrites the kind, level and
    // limit set below. Energy 30 gives a bar of 240 and row 9 (kind 1, 9 shots); energy 20 gives
    // 160 and row 3 (kind 0, 6 shots).
    energy = Preferences.Difficulty == Easy ? 30.0f : 20.0f;
    scrollSpeed = 0.4f;
    backgroundPhase = 1;
    backgroundFade = 0;
    backgroundTint = 1.0f;
    tintSpeed = 0;
    score = 0;
    x = 400;
    y = kShipBottomY;
    speedX = 0;
    speedY = 0;
    topSpeedX = 3.0f;
    topSpeedY = 3.0f;
    maxShots = 4;
    specialWeaponOn = 0;
    liveShotCounter = 0;
    weaponKind = WeaponSmallShot;
    weaponLevel = 0;
    electroShield = 0;
    shipHeld = 0;
    fireMultiplier = 1;
    shipReturning = 0;
    captureInProgress = 0;
    twin = 0;
    way = newWay;
    if (way != Tiger) {
        x = 400;
        y = 430;
    }
    // If this differs from the pointer last seen, ControlShip takes it for a mouse move and places
    // the ship there, overriding the x set above and, outside Tiger, the y.
    SetMousePosition(kScreenWidth / 2, kScreenHeight / 2);
    ResetWeapons();
}

void Ship::ControlShip() {
    if (energy <= 0 || spinAngle != 0 || (shipReturning == 1 && captureInProgress == 1)) return;

    short mouseX = GetMouseX();
    short mouseY = GetMouseY();

    if (IsKeyDown(QorKeys::LeftShift)) {
        if (IsKeyDown(QorKeys::Add)) energy += 0.5f;
        if (IsKeyDown(QorKeys::Subtract)) energy -= 0.5f;
    }

    bool left = IsKeyDown(QorKeys::Left);
    bool right = IsKeyDown(QorKeys::Right);
    bool up = IsKeyDown(QorKeys::Up);
    bool down = IsKeyDown(QorKeys::Down);
    bool fire = IsFirePressed();
    if (UseGamepad == 1) {
        left = left || IsJoystickLeft(0);
        right = right || IsJoystickRight(0);
        up = up || IsJoystickUp(0);
        down = down || IsJoystickDown(0);
    }

    // A moved mouse puts the ship at the pointer and lets the keys reach
    // twice their speed in this frame.
    ShipState.speedFactor = 1.0f;
    if (mouseX != ShipState.lastMouseX || mouseY != ShipState.lastMouseY) {
        ShipState.speedFactor = 2.0f;
        int clampedX = mouseX < 0 ? 0 : (mouseX > kScreenWidth - 1 ? kScreenWidth - 1 : mouseX);
        int clampedY = mouseY < 0 ? 0 : (mouseY > kScreenHeight - 1 ? kScreenHeight - 1 : mouseY);
        SetMousePosition(clampedX, clampedY);
        // The pointer is read back after the clamp so that the stored position matches it;
        // otherwise the clamp itself would look like a mouse move in the next frame.
        mouseX = GetMouseX();
        mouseY = GetMouseY();
        x = mouseX;
        if (way != Tiger) y = mouseY;
    }
    ShipState.lastMouseX = mouseX;
    ShipState.lastMouseY = mouseY;

    // Firing needs fire down now and counted as up in the last frame. Held without autofire from
    // frame 1, it fires in frames 1, 22 and 43, because frame 21 stores it as released.
    if (fire && !ShipState.firePressed) FireWeapon();

    // A held fire refires every 21 frames (11 with autofire): the counter
    // makes fire count as released for one frame.
    bool pressed = fire;
    if (!fire) {
        ShipState.refireCounter = 0;
    } else {
        ShipState.refireCounter++;
        if (ShipState.refireCounter > (autofire ? 10 : 20)) {
            ShipState.refireCounter = 0;
            pressed = false;
        }
    }
    ShipState.firePressed = pressed;

    // A doubled limit of 6 lasts for one frame only. If the key is still held in the next frame
    // without mouse movement, a speed of 5 is cut straight to 3.
    SteerAxis(speedX, left, right, topSpeedX * ShipState.speedFactor);
    SteerAxis(speedY, up, down, topSpeedY * ShipState.speedFactor);

    x += speedX;
    if (way != Tiger) {
        y += speedY;
        if (y <= 0) y = 0;
        if (y >= kShipBottomY) y = kShipBottomY;
    }

    if (x <= 0) x = 0;
    float rightEdge = kScreenWidth - shipPicture->GetPictureWidth();
    if (x >= rightEdge) x = rightEdge;
    // This tighter limit keeps the twin, drawn kTwinOffset to the right, on the screen as well.
    if (twin && x >= rightEdge - kTwinOffset) x = rightEdge - kTwinOffset;
}

void Ship::DrawShip() {
    if (energy <= 0) return;

    ReturnTwinShip();

    float row = speedX == 0 ? 0 : (speedX > 0 ? kShipFrameHeight : 2 * kShipFrameHeight);
    if (spinAngle == 0) {
        // Shadows are the same sprite in faint black, 25 pixels left and 12 down. They are drawn
        // first so that the ships cover them, and the tint must return to white afterwards.
        shipPicture->SetTint(0, 0, 0, 0.2f);
        shipPicture->BlitAlpha(0, row, kShipFrameWidth, row + kShipFrameHeight, TruncToPixel(x - 25),
                               TruncToPixel(y + 12), false, false);
        if (twin)
            shipPicture->BlitAlpha(0, row, kShipFrameWidth, row + kShipFrameHeight, TruncToPixel(x + 16),
                                   TruncToPixel(y + 12), false, false);
        shipPicture->SetTint(1, 1, 1, 1);
        shipPicture->BlitAlpha(0, row, kShipFrameWidth, row + kShipFrameHeight, TruncToPixel(x), TruncToPixel(y),
                               false, false);
        if (twin)
            shipPicture->BlitAlpha(0, row, kShipFrameWidth, row + kShipFrameHeight,
                                   TruncToPixel(x + kTwinOffset), TruncToPixel(y), false, false);
    } else {
        // A spinning ship uses the still frame whatever its speed, and no twin is drawn.
        shipPicture->SetTint(0, 0, 0, 0.2f);
        shipPicture->BlitAlphaRotoZoom(0, 0, kShipFrameWidth, kShipFrameHeight, TruncToPixel(x - 25),
                                       TruncToPixel(y + 12), spinAngle, 1, 1, false, false);
        shipPicture->SetTint(1, 1, 1, 1);
        shipPicture->BlitAlphaRotoZoom(0, 0, kShipFrameWidth, kShipFrameHeight, TruncToPixel(x), TruncToPixel(y),
                                       spinAngle, 1, 1, false, false);
    }

    bool shieldKey = IsKeyDown(QorKeys::LeftShift) || IsKeyDown(QorKeys::X) || IsKeyDown(QorKeys::B);
    if (UseGamepad == 1) shieldKey = shieldKey || IsJoystickButtonDown(0, 4) || IsJoystickButtonDown(0, 8);
    if (shieldKey) {
        // The shield is full after about 20 frames and gone about 10 after release. Holding the
        // key costs energy even at full strength: 200 frames use up one point.
        electroShield += 0.05f;
        energy -= 0.005f;
        if (electroShield > 1.0f) electroShield = 1.0f;
    } else {
        electroShield -= 0.1f;
        if (electroShield < 0) electroShield = 0;
    }

    DrawElectroShield();
}

void Ship::DrawElectroShield() {
    if (electroShield <= 0) {
        // The remembered volume limits sound calls to the frames in which the shield comes up or
        // goes down.
        if (ShipState.electricVolume != 0) SetSlotVolume(ElectricLoop, 0);
        ShipState.electricVolume = 0;
        return;
    }
    if (ShipState.electricVolume <= 0) {
        ShipState.electricVolume = 70;
        SetSlotVolume(ElectricLoop, 70);
    }

    ShipState.ringAngleA += 8;
    // The rings turn in opposite directions: this one repeats after 45 frames, the other after 60.
    if (ShipState.ringAngleA >= 360) ShipState.ringAngleA = 0;
    ShipState.ringAngleB -= 6;
    if (ShipState.ringAngleB <= 0) ShipState.ringAngleB = 360;

    weaponsPicture->BlitAlphaRotoZoom(313, 89, 381, 161, TruncToPixel(x - 10), TruncToPixel(y),
                                      ShipState.ringAngleB, 1, electroShield * 0.2f, false, false);
    weaponsPicture->BlitAlphaRotoZoom(397, 20, 477, 101, TruncToPixel(x - 14), TruncToPixel(y - 5),
                                      ShipState.ringAngleA, 1, electroShield * 0.8f, false, false);
}
