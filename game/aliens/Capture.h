// The capturer (alien type 2) and the twin ship: during a dive the
// capturer stops at y 370, turns about and beams; a ship under the beam is
// pulled up, turned over and taken; shooting the holder frees the caught
// ship, which flies back and docks 41 pixels right of the player's ship as
// a twin that fires with it.
//
// The ship's side of it are member functions of Ship (Ship.h), defined in
// Capture.cpp: PullShip, HoldCapturedShip, DrawHeldShipShadow and
// ReturnTwinShip (called by DrawShip every frame). The beam itself is
// EffectsManager::TractorBeam (EffectsManager.h), also defined there.
#pragma once

struct Alien;

// Beam state, kept for the whole run, at its program-start values; one beam
// at a time is drawn with it, through the names below.
struct CaptureRunState {
    float beamLength = 3.0f;
    float beamPhase = 0;
    float beamRetracting = 0;
};
extern CaptureRunState CaptureState;

inline float& TractorBeamLength = CaptureState.beamLength;          // segments, 3 to 20
inline float& TractorBeamPhase = CaptureState.beamPhase;            // flicker phase, radians
inline float& TractorBeamRetracting = CaptureState.beamRetracting;  // 1.0 while a retracting beam is longer than 3

// Whether a capture is in progress: a capturer's beam pulls the ship, or the
// freed ship flies back.
bool CaptureInProgress();

// The capture step of a type 2 alien, run by UpdateAlien after its fire and
// before its drawing. It may move the alien and change its heading and the
// frame's drawing angle.
void CaptureStep(Alien* alien, float* drawAngle);

// The twin is lost (hit by a shot, a laser, a beam or an alien): the ship
// flies alone again, and the burst goes off at the twin.
void LoseTwinShip();

// Ends a capture that ends without the ship: the ship's spin angle and the
// capture-in-progress flag go back to 0 (so it can be steered again and the
// aliens dive and fire again), unless another capturer is still beaming.
void ReleaseEmptyHandedCapture(const Alien* capturer);
