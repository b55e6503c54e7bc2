/*
 * Runs a blocking loop that zooms the picture in and then, on each frame, compares the mouse with
 * fixed rectangles and writes hits into Preferences. The controls act for as long as the button is
 * down, which lets a slider be dragged but also means that dragging into the exit area leaves.
 * Markers are drawn after the clicks are handled, so they show new values in the same frame.
 */
#include "frontend/OptionsScreen.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/sound/QorSound.h"
#include "engine/window/QorWindow.h"
#include "frontend/ScreenKit.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"

namespace {

// Initialisers give both x values before both y values, unlike the corner order that FillRectangle
// takes.
struct Area {
    int x1, x2, y1, y2;
    // All four edges belong to the area, which is why the exit area ends at the screen size minus
    // 1.
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

constexpr Area kDifficultyAreas[3] = {{345, 383, 351, 412}, {435, 479, 351, 412}, {532, 573, 351, 412}};
constexpr Area kExitArea = {675, kScreenWidth - 1, 501, kScreenHeight - 1};
constexpr Area kMusicSlider = {351, 552, 167, 190};
constexpr Area kEffectsSlider = {351, 552, 228, 253};
constexpr Area kSceneSetAreas[2] = {{343, 443, 472, 519}, {467, 573, 472, 519}};

// Top-left corners of the 10 x 10 markers.
constexpr float kDifficultyMarkers[3][2] = {{359, 406}, {452, 406}, {548, 406}};
constexpr float kSceneSetMarkers[2][2] = {{390, 515}, {510, 515}};
constexpr float kMusicMarkerY = 172;
constexpr float kEffectsMarkerY = 234;

// Waits until neither the mouse button nor a fire key (Return is not one of
// them) is held, handling one window message per test.
void WaitForRelease() {
    bool held;
    do {
        held = IsMouseButtonDown() || IsKeyDown(QorKeyCode::Space) || IsKeyDown(QorKeyCode::Z) ||
               IsKeyDown(QorKeyCode::LeftControl) || IsGamepadFireDown();
        GameWindow->ProcessMessage();
    } while (held && !QuitRequested());
}

void DrawMarker(QorGraphic* picture, float x, float y) {
    if (picture) picture->FillRectangle(x, y, x + 10, y + 10, 0.5f, 0.5f, 0.5f, 1.0f);
}

// The volume marker along its track; a volume whose marker would pass the
// track's end (97, 98 and 99) is stored as 100.
void DrawVolumeMarker(QorGraphic* picture, int16_t* volume, float y) {
    // Inverse of SliderVolume at 2.03 pixels per step: volume 50 puts the marker at 451.5. The
    // correction below is made even when there is no picture.
    float u = *volume * 2.03f + 350.0f;
    if (u > 545.0f) {
        u = 545.0f;
        *volume = 100;
    }
    DrawMarker(picture, u, y);
}

// Multiplies before the integer division to keep the precision: x = 450 gives 10000 / 203 = 49.
// The track's right end, 552, gives only 99, which DrawVolumeMarker then raises to 100.
int16_t SliderVolume(int x) { return static_cast<int16_t>(((x - 350) * 100) / 203); }

}  // namespace

void RunOptionsScreen() {
    PlaySlot(GotBonusSound);
    QorGraphic* picture = LoadScreenPicture("data\\gfx\\options.bmp");
    float zoomIn = 0.0f;
    WaitForRelease();

    for (;;) {
        GameWindow->ResetView();
        if (picture)
            picture->BlitAlphaRotoZoom(0, 0, kScreenWidth, kScreenHeight, 0, 0, 0.0f, 2 - zoomIn, zoomIn, false, false);
        // The controls react from the tenth frame on.
        zoomIn = zoomIn + 0.1f;
        if (zoomIn <= 1.0f) {
            GameWindow->Flip(true, true);
            if (QuitRequested()) break;
            continue;
        }
        zoomIn = 1.0f;

        const bool button = IsMouseButtonDown();
        const int x = GetMouseX();
        const int y = GetMouseY();

        for (int i = 0; i < 3; ++i) {
            if (button && kDifficultyAreas[i].Holds(x, y)) {
                // The button acts on every frame it is held, so the sound is limited to a real
                // change.
                if (Preferences.Difficulty != i + 1) PlaySlot(GotBonusSound);
                Preferences.Difficulty = static_cast<int16_t>(i + 1);
            }
        }
        if (button && kExitArea.Holds(x, y)) break;
        if (button && kMusicSlider.Holds(x, y)) {
            Preferences.MusicVolume = SliderVolume(x);
            QorSound::SetMasterVolumes(Preferences.MusicVolume, Preferences.EffectsVolume);
        }
        if (button && kEffectsSlider.Holds(x, y)) {
            Preferences.EffectsVolume = SliderVolume(x);
            QorSound::SetMasterVolumes(Preferences.MusicVolume, Preferences.EffectsVolume);
        }
        DrawVolumeMarker(picture, &Preferences.MusicVolume, kMusicMarkerY);
        DrawVolumeMarker(picture, &Preferences.EffectsVolume, kEffectsMarkerY);

        if (button && kSceneSetAreas[0].Holds(x, y)) Preferences.SceneSet = 1;
        if (button && kSceneSetAreas[1].Holds(x, y)) Preferences.SceneSet = 2;
        // Any value but 1 becomes 2, which keeps the marker index below at 0 or 1.
        if (Preferences.SceneSet != 1) Preferences.SceneSet = 2;
        DrawMarker(picture, kSceneSetMarkers[Preferences.SceneSet - 1][0], kSceneSetMarkers[Preferences.SceneSet - 1][1]);

        const int difficulty = Preferences.Difficulty;
        // A difficulty outside the range gets no marker, as it would index outside the table.
        if (difficulty >= Easy && difficulty <= Hard)
            DrawMarker(picture, kDifficultyMarkers[difficulty - 1][0], kDifficultyMarkers[difficulty - 1][1]);

        DrawMouseCursor();
        GameWindow->Flip(true, true);
        if (QuitRequested()) break;
    }

    delete picture;
    PlaySlot(GotBonusSound);
    // The click that left the screen must end here, or the caller could take it as its own.
    WaitForRelease();
}
