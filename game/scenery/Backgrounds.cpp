/*
 * Swaps the level background behind a fade and draws it each frame as scrolling layers.
 * UpdateBackgroundChange moves the phase from fading out through the picture swap to fading in,
 * and sets scrollMode. DrawBackground eases scrollSpeed towards that mode, advances the offsets in
 * BackgroundState and paints back to front, with lava under the main picture and water or planet
 * strips over it. The two meet only in the Ship fields for fade, scroll mode, kind, flags and
 * pictures, so a draw between two updates shows a half-finished fade.
 */
#include "game/scenery/Backgrounds.h"

#include <cmath>
#include <cstdlib>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelList.h"
#include "game/ship/Ship.h"

BackgroundRunState BackgroundState;

namespace {

RunStateRegistration backgroundReset([] { BackgroundState = BackgroundRunState{}; });

int16_t Pixel(int value) { return static_cast<int16_t>(value); }

// The picture tiled over the screen, scrolled down by offset and wrapping
// every h pixels. A picture without size (missing or undecodable) draws no
// tile, so the loops always end.
void DrawTiles(QorGraphic* picture, float offset, bool blended) {
    const int w = TruncToInt(picture->GetPictureWidth());
    const int h = TruncToInt(picture->GetPictureHeight());
    if (w <= 0 || h <= 0) return;
    // Starting one picture height above the offset fills the gap that scrolling down opens at the
    // top. With h 512 and offset 100, the rows start at -412, 100 and so on.
    const int top = TruncToInt(offset) - h;
    for (int x = 0; x <= kScreenWidth; x += w) {
        for (int y = top; y <= kScreenHeight; y += h) {
            if (blended) {
                picture->BlitAlpha(0, 0, static_cast<float>(w), static_cast<float>(h), Pixel(x), Pixel(y), false,
                                   false);
            } else {
                picture->Blit(0, 0, static_cast<float>(w), static_cast<float>(h), Pixel(x), Pixel(y), false, false);
            }
        }
    }
}

// Adds the layer's step to its offset; past the picture's height it starts
// again at 0. True when it wrapped.
bool ScrollOffset(float& offset, float step, QorGraphic* picture) {
    const int h = TruncToInt(picture->GetPictureHeight());
    offset += step;
    // The excess is dropped, not carried over: with h 512, 511.8 plus 0.4 gives 512.2 and restarts
    // at 0. An offset equal to h is kept.
    if (h < offset) {
        offset = 0;
        return true;
    }
    return false;
}

// The caller owns the result, which may be null. The flag is passed for both load options.
QorGraphic* LoadLayerPicture(const char* file, bool highColour) {
    QorGraphic* picture = CreatePicture();
    if (picture != nullptr) picture->LoadPicture(MakeFullPath(file), highColour, highColour);
    return picture;
}

}  // namespace

int PlanetStripSteps(int scrollMode) {
    // Widened before the addition so that the largest int cannot overflow. Mode 2 gives 3 steps,
    // -1 or less gives 0, and the cap bounds the loop in DrawPlanetLayers.
    const long long steps = static_cast<long long>(scrollMode) + 1;
    if (steps <= 0) return 0;
    return steps > 1024 ? 1024 : static_cast<int>(steps);
}

// Called repeatedly, it advances a running fade by one step per call. In the shown phase it only
// stores the mode.
void Ship::UpdateBackgroundChange(int kind, int mode) {
    // A change waits for the screen to calm down.
    if (Effects != nullptr && Effects->activityCount > 0) return;
    scrollMode = static_cast<float>(mode);
    if (backgroundPhase == kBackgroundFadingOut) {
        scrollMode = 1.0f;
        // From 1 the fade takes about 20 calls to run out. The pictures are replaced only after
        // that, so the swap happens while the picture is tinted black, unless the red alert tint
        // hides the fade.
        backgroundFade -= 0.05f;
        if (backgroundFade > 0) return;
        if (backgroundKind != kind) {
            delete backgroundPicture;
            backgroundPicture = CreatePicture();
            const char* second = nullptr;
            switch (kind) {
                case Jungle:
                    if (backgroundPicture != nullptr)
                        backgroundPicture->LoadPicture(MakeFullPath("data\\gfx\\jungle.tga"), false, false);
                    delete secondBackgroundPicture;
                    secondBackgroundPicture = nullptr;
                    waterFlag = 0;
                    lavaFlag = 0;
                    break;
                case Marine:
                    if (backgroundPicture != nullptr)
                        backgroundPicture->LoadPicture(MakeFullPath("data\\gfx\\marine.tga"), false, false);
                    second = "data\\gfx\\water.tga";
                    waterFlag = 1;
                    lavaFlag = 0;
                    break;
                case Volcano:
                    if (backgroundPicture != nullptr)
                        backgroundPicture->LoadPicture(MakeFullPath("data\\gfx\\volcano.tga"), true, true);
                    second = "data\\gfx\\lava.tga";
                    waterFlag = 0;
                    lavaFlag = 1;
                    break;
                case Planet:
                    if (backgroundPicture != nullptr)
                        backgroundPicture->LoadPicture(MakeFullPath("data\\gfx\\planet1.tga"), true, true);
                    second = "data\\gfx\\planet2.tga";
                    waterFlag = 0;
                    lavaFlag = 0;
                    break;
                default:
                    break;  // an empty picture; the second picture and the flags stay
            }
            // Null here means Jungle, which has already dropped its second picture, or an unknown
            // kind, which keeps the old one.
            if (second != nullptr) {
                delete secondBackgroundPicture;
                secondBackgroundPicture = LoadLayerPicture(second, true);
            }
            // Recorded even when a picture could not be created, so the next fade to the same kind
            // does not load again.
            backgroundKind = kind;
        }
        // The kind asked for is already shown: fade it back in without
        // reloading, so that the level can start.
        backgroundPhase = kBackgroundFadingIn;
    } else if (backgroundPhase == kBackgroundFadingIn) {
        scrollMode = 1.0f;
        backgroundFade += 0.05f;
        if (backgroundFade >= 1.0f) {
            backgroundFade = 1.0f;
            backgroundPhase = kBackgroundShown;
        }
    }
}

void Ship::DrawBackground() {
    // Speed changes gradually. Slow mode brakes by 0.01 and stops exactly at 0.4. Medium climbs by
    // 0.025 but brakes by only 0.005, so it can hover just above 4. Fast only accelerates, until
    // it reaches 8.
    if (scrollMode == ScrollSlow) {
        if (scrollSpeed > 0.4f) scrollSpeed -= 0.01f;
        if (scrollSpeed < 0.4f) scrollSpeed = 0.4f;
    } else if (scrollMode == ScrollMedium) {
        if (scrollSpeed < 4.0f) scrollSpeed += 0.025f;
        if (scrollSpeed > 4.0f) scrollSpeed -= 0.005f;
    } else if (scrollMode == ScrollFast) {
        if (scrollSpeed < 8.0f) scrollSpeed += 0.025f;
    }
    if (backgroundPicture == nullptr) return;

    ScrollOffset(BackgroundState.backgroundOffset, scrollSpeed, backgroundPicture);
    // The clamp yields exactly 1.0 at the top, which is what makes the exact comparisons with 1.0
    // below reliable. A negative tintSpeed lowers green and blue to 0.5 at most, while red stays
    // at 1.
    backgroundTint += tintSpeed;
    if (backgroundTint < 0.5f) backgroundTint = 0.5f;
    if (backgroundTint > 1.0f) backgroundTint = 1.0f;

    // On red alert the background turns red and a running fade is not shown.
    if (backgroundTint != 1.0f) {
        backgroundPicture->SetTint(1, backgroundTint, backgroundTint, 1);
    } else {
        backgroundPicture->SetTint(backgroundFade, backgroundFade, backgroundFade, 1);
    }
    if (lavaFlag == 1) {
        // The lava shows through the transparent parts of the volcano.
        DrawLavaLayer();
        DrawTiles(backgroundPicture, BackgroundState.backgroundOffset, true);
    } else {
        DrawTiles(backgroundPicture, BackgroundState.backgroundOffset, false);
    }
    if (waterFlag == 1) {
        DrawWaterLayer();
        backgroundPicture->SetTint(1, 1, 1, 1);
    }
    if (backgroundKind == Planet) DrawPlanetLayers();
    // Reset only after the planet strips, because they draw from the same picture and should take
    // the red tint too.
    if (backgroundTint != 1.0f) backgroundPicture->SetTint(1, 1, 1, 1);
}

void Ship::DrawLavaLayer() {
    if (secondBackgroundPicture == nullptr) return;
    float& glow = BackgroundState.lavaGlowPhase;
    glow += 0.05f;
    if (glow > 6.28f) glow = 0;
    // Brightness swings between 0.7 and 0.9: phase 0 gives 0.8, and 1.57 gives about 0.9. The main
    // fade is not applied to this layer.
    const float b = static_cast<float>(std::sin(static_cast<double>(glow)) * 0.1 + 0.8);
    ScrollOffset(BackgroundState.lavaOffset, scrollSpeed * 1.5f, secondBackgroundPicture);
    secondBackgroundPicture->SetTint(b, b, b, 1);
    DrawTiles(secondBackgroundPicture, BackgroundState.lavaOffset, false);
    secondBackgroundPicture->SetTint(1, 1, 1, 1);
}

void Ship::DrawWaterLayer() {
    if (secondBackgroundPicture == nullptr) return;
    // The creatures swim under the water.
    if (Effects != nullptr) {
        for (int i = 0; i < kCreatureCount; i++) Effects->UpdateSegmentedCreature(i);
    }
    waterFlag = 1;
    if (ScrollOffset(BackgroundState.waterOffset, scrollSpeed * 1.5f, secondBackgroundPicture)) {
        // Rolled only when the water offset wraps, so a new creature has a 1 in 35 chance per full
        // pass of the water picture, not per frame.
        if (rand() % 35 == 1 && Effects != nullptr) Effects->SpawnSegmentedCreature();
    }
    DrawTiles(secondBackgroundPicture, BackgroundState.waterOffset, true);
}

void Ship::DrawPlanetLayers() {
    BackgroundRunState& s = BackgroundState;
    // The strips move faster at higher scroll modes.
    const int steps = PlanetStripSteps(LevelScrollMode);
    for (int i = 0; i < steps; i++) {
        s.stripA += 1.0f;
        if (s.stripA >= 512) s.stripA = 0;
        s.stripC += 0.2f;
        if (s.stripC >= 512) s.stripC = 0;
        s.stripB += 0.5f;
        if (s.stripB >= 512) s.stripB = 0;
    }
    // Copies 512 pixels apart at -1, 0 and 1 keep the column filled while the offset runs from 0
    // to just under 512. The slowest strip is drawn first, as the opaque centre.
    for (int k = -1; k <= 1; k++) {
        const int y = 512 * k + TruncToInt(s.stripC);
        backgroundPicture->Blit(272, 0, 527, 512, 272, Pixel(y), false, false);
    }
    if (secondBackgroundPicture != nullptr) {
        for (int k = -1; k <= 1; k++) {
            const int y = 512 * k + TruncToInt(s.stripB);
            secondBackgroundPicture->BlitAlpha(0, 0, 255, 512, 100, Pixel(y), false, false);
            secondBackgroundPicture->BlitAlpha(256, 0, 512, 512, 444, Pixel(y), false, false);
        }
    }
    // The fastest strips come last, blended over the left and right edges, so they appear nearest.
    for (int k = -1; k <= 1; k++) {
        const int y = 512 * k + TruncToInt(s.stripA);
        backgroundPicture->BlitAlpha(0, 0, 255, 512, 0, Pixel(y), false, false);
        backgroundPicture->BlitAlpha(545, 0, kScreenWidth, 512, 545, Pixel(y), false, false);
    }
}
