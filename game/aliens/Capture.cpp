/*
 * Runs a capture from the first beam to the docked twin. CaptureStep drives a beaming alien: it
 * calls TractorBeam, which grows, shrinks and draws the beam, then PullShip, which lifts the ship
 * and marks the alien once the catch is made. TractorBeam turns that mark into a held ship when
 * the beam has shrunk back. HoldCapturedShip keeps storing the held ship's place, and
 * ReturnTwinShip flies it on from there. The alien's captureCounter is the beam's clock
 * throughout.
 */
#include "game/aliens/Capture.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/aliens/Layer.h"
#include "game/aliens/Motion.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

CaptureRunState CaptureState;

namespace {

RunStateRegistration captureReset([] { CaptureState = CaptureRunState{}; });

// The still frame of the ship picture.
void DrawShipStill(QorGraphic* picture, float x, float y, float angle) {
    if (picture == nullptr) return;
    picture->BlitAlphaRotoZoom(0, 0, 46, 70, TruncToPixel(x), TruncToPixel(y), angle, 1.0f, 1.0f, false, false);
}

void DrawShipStillShadow(QorGraphic* picture, float x, float y, float angle) {
    if (picture == nullptr) return;
    picture->SetTint(0, 0, 0, 0.2f);
    DrawShipStill(picture, x - 25, y + 12, angle);
    // The tint stays on the picture until it is set again, and ReturnTwinShip draws the ship
    // itself from the same picture right after its shadow.
    picture->SetTint(1, 1, 1, 1);
}

bool OtherCapturerBeaming(const Alien* capturer, Alien* aliens, int count) {
    for (int i = 0; i < count; i++) {
        const Alien& other = aliens[i];
        if (&other != capturer && other.active != 0 && other.type == 2 && other.beaming == 1) return true;
    }
    return false;
}

}  // namespace

bool CaptureInProgress() { return PlayerShip != nullptr && PlayerShip->captureInProgress != 0; }

void LoseTwinShip() {
    Ship* ship = PlayerShip;
    ship->twin = 0;
    ship->shipHeld = 0;
    ship->fireMultiplier = 1;
    ship->shipReturning = 0;
    ship->captureInProgress = 0;
    ship->ShipExplosion(true);
}

void ReleaseEmptyHandedCapture(const Alien* capturer) {
    // The spin angle and the flag belong to the ship, not to one capturer, so another beam still
    // at work must keep them.
    if (OtherCapturerBeaming(capturer, ExtraAliens.aliens, kAliensPerLayer)) return;
    int layers = CurrentLevel.GetLayerCount();
    if (layers > kMaxLayers) layers = kMaxLayers;
    for (int i = 0; i < layers; i++) {
        LevelLayer* layer = CurrentLevel.GetLayer(i);
        if (layer != nullptr && OtherCapturerBeaming(capturer, layer->aliens, kAliensPerLayer)) return;
    }
    PlayerShip->spinAngle = 0;
    PlayerShip->captureInProgress = 0;
}

void CaptureStep(Alien* alien, float* drawAngle) {
    Ship* ship = PlayerShip;
    if (alien->holdsShip == 1) {
        // A beam that ends with a catch leaves the flag set; it is cleared here once the holder
        // has come to hover.
        if (alien->state == Hover) ship->captureInProgress = 0;
        ship->HoldCapturedShip(alien->x, alien->y, *drawAngle, alien);
    }
    if (!(alien->y >= 370 && alien->captureCounter < 800 && ship->shipHeld == 0)) return;
    if (alien->beaming == 1) {
        alien->x = alien->anchorX;
        alien->y = 370;
    }
    // A dive start sets the counter to 0 and a finished beam leaves 1001,
    // so a capturer beams at most once per dive.
    if (20 < alien->x && alien->x < 780 && alien->beaming == 0 && alien->captureCounter <= 0) {
        alien->beaming = 1;
        alien->captureCounter = 0;
    }
    if (alien->beaming != 1) return;
    // One degree a frame: from a heading of 180 the turn takes 180 frames. The counter stands
    // still and no beam is drawn until the heading reaches 0.
    if (alien->heading > 0) alien->heading -= 1;
    *drawAngle = alien->heading;
    if (alien->heading != 0) return;  // still turning about
    alien->captureCounter += 1;
    Effects->TractorBeam(alien);
    // A pulled ship restarts the clock, so the beam does not time out over it. PullShip returns 0
    // once TractorBeam has ended the beam, which lets the 1001 set there reach the test below.
    if (ship->PullShip(alien) > 0) alien->captureCounter = 0;
    if (alien->captureCounter > 1000) {
        alien->beaming = 0;
        BackToGlide(alien);
    }
}

void EffectsManager::TractorBeam(Alien* alien) {
    Ship* ship = PlayerShip;
    // A ship at the catch line starts the retraction early. This repeats every beam frame, because
    // CaptureStep puts the counter back to 0 while PullShip still returns a positive angle.
    if (ship->y <= 391 && alien->captureCounter <= 600) alien->captureCounter = 601;
    TractorBeamPhase += 0.05f;
    if (TractorBeamPhase > 6.28f) TractorBeamPhase = 0;
    if (alien->beaming == 1 && alien->captureCounter < 600) {
        // Growing from 3 to 20 takes 34 frames, with the volume rising from 14 to 78 and then left
        // there.
        TractorBeamLength += 0.5f;
        if (TractorBeamLength >= 20)
            TractorBeamLength = 20;
        else
            SetSlotVolume(BeamingLoop, static_cast<int>(TractorBeamLength * 4));
    } else {
        TractorBeamLength -= 0.5f;
        if (TractorBeamLength > 3) {
            SetSlotVolume(BeamingLoop, static_cast<int>(TractorBeamLength * 3));
            TractorBeamRetracting = 1.0f;
        } else {
            // The beam ends once it is back to 3 segments, also when it never
            // grew (a ship already at or above the catch line when it came on).
            SetSlotVolume(BeamingLoop, 0);
            TractorBeamRetracting = 0;
            alien->beaming = 0;
            alien->captureCounter = 1001;
            alien->holdsShip = alien->caughtShip;
            ship->shipHeld = alien->caughtShip;
            if (alien->caughtShip == 1) {
                ship->x = 400;
                ship->y = 486;
                ship->spinAngle = 0;
            } else {
                ReleaseEmptyHandedCapture(alien);
            }
            TractorBeamLength = 3;
        }
    }

    QorGraphic* picture = weaponsPicture;
    if (picture == nullptr) return;
    float phase = TractorBeamPhase;
    float zoom = 1.0f;
    int segments = static_cast<int>(TractorBeamLength);
    // Length 3 draws one segment and length 20 draws 18, each 10 pixels lower and 0.1 larger than
    // the last. With the alien at y 370 they reach from y 390 to 560.
    for (int k = 3; k <= segments; k++) {
        phase += 0.07f;
        if (phase > 6.28f) phase = 0;
        zoom += 0.1f;
        float alpha = static_cast<float>((0.7 * std::cos(phase) + 0.7) / 2 + 0.3);
        picture->BlitAlphaRotoZoom(45, 467, 89, 492, TruncToPixel(alien->x + 8),
                                   TruncToPixel(alien->y + 10 * k - 10), 0, zoom, alpha, false, false);
    }
}

float Ship::PullShip(Alien* alien) {
    if (alien->beaming == 0) return 0;
    float centre = alien->x + alien->width / 2;
    float shipCentre = x + 23;
    if (std::fabs(shipCentre - centre) > 15) return 0;  // outside the beam
    if (shipCentre < centre) {
        x += 0.25f;
        if (x + 23 > centre) x = centre - 23;
    }
    if (x + 23 > centre) {
        x -= 0.25f;
        if (x + 23 < centre) x = centre - 23;
    }
    captureInProgress = 1;
    // Two guarded steps of 1 make the angle stop at 180 exactly, even from 179. The angle is
    // positive from the first pull on, which tells CaptureStep that the ship is in the beam.
    if (spinAngle < 180) spinAngle += 1;
    if (spinAngle < 180) spinAngle += 1;
    y -= 0.5f;
    // Half-pixel steps meet 391 exactly: from y 486 after 190 frames. The clamp below then holds y
    // there, so the next step gives 390.5 and the sound is not repeated.
    if (y == 391) {
        alien->caughtShip = 1;
        PlaySlot(WormSound);
    }
    if (y <= 391) y = 391;
    return spinAngle;
}

void Ship::HoldCapturedShip(float alienX, float alienY, float angle, Alien*) {
    double r = angle / 57.2957763671875;
    // The ship sits 30 pixels from a point in the alien. At angle 0 that is alienY + 20, drawn
    // upside down; at angle 180 it is alienY - 40, drawn upright.
    heldShipX = static_cast<float>(alienX + 10 + 30 * std::sin(r));
    heldShipY = static_cast<float>(alienY - 10 + 30 * std::cos(r));
    heldShipAngle = angle;
    DrawShipStill(shipPicture, heldShipX, heldShipY, angle + 180);
}

void Ship::DrawHeldShipShadow(float alienX, float alienY, float angle, Alien*) {
    if (shipHeld != 1) return;
    double r = angle / 57.2957763671875;
    heldShipX = static_cast<float>(alienX + 10 + 30 * std::sin(r));
    heldShipY = static_cast<float>(alienY - 10 + 30 * std::cos(r));
    heldShipAngle = angle;
    DrawShipStillShadow(shipPicture, heldShipX, heldShipY, angle + 180);
}

bool Ship::ReturnTwinShip() {
    if (!(shipReturning == 1 && captureInProgress == 1)) return false;
    SetSlotVolume(TchooLoop, 50);
    heldShipY += 2;
    if (heldShipY > 486) heldShipY = 486;
    if (heldShipAngle > 0) {
        heldShipAngle -= 4;
        if (heldShipAngle < 0) heldShipAngle = 0;
    }
    heldShipX = StepToward(heldShipX, 395, 1);
    DrawShipStillShadow(shipPicture, heldShipX, heldShipY, heldShipAngle);
    DrawShipStill(shipPicture, heldShipX, heldShipY, heldShipAngle);
    x = StepToward(x, 354, 2);
    // StepToward lands exactly on its goal, so the equality tests can be met. From heldShipX 100
    // and heldShipY 330 the drop takes 78 frames and the sideways flight 295, so docking waits for
    // the latter.
    if (heldShipX == 395 && heldShipY >= 486 && x == 354) {
        // Docked: the twin flies 41 pixels right of the ship and fires with it.
        SetSlotVolume(TchooLoop, 0);
        PlaySlot(WormSound);
        twin = 1;
        shipReturning = 0;
        captureInProgress = 0;
        fireMultiplier = 2;
        y = 486;
    }
    return true;
}
