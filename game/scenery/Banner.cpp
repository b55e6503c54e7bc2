/*
 * Moves the level title through three stages, using state that lasts from frame to frame:
 * BannerHold at 0 slides it in, a count below 200 rests it, and higher counts slide it out.
 * BannerPhase is shared, first as an angle and then as a speed, so the stages must run in this
 * order.
 */
#include "game/scenery/Banner.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/text/QorFont.h"
#include "game/Convert.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/level/LevelList.h"
#include "game/scenery/Backgrounds.h"
#include "game/ship/Ship.h"

BannerRunState BannerState;

namespace {

// Assigning the whole struct in place keeps the BannerX, BannerHold and BannerPhase references
// valid.
RunStateRegistration bannerReset([] { BannerState = BannerRunState{}; });

constexpr float kBannerY = 280.0f;

}  // namespace

void DrawLevelBanner(const char* text, float x, float y) {
    if (TextFont == nullptr) return;
    QorGraphic* picture = TextFont->GetFontPicture();
    if (picture != nullptr) picture->SetTint(0.0f, 0.0f, 0.0f, 0.6f);
    TextFont->DrawString(text, TruncToInt(x - 1), TruncToInt(y + 1), 0);
    if (picture != nullptr) picture->SetTint(1.0f, 1.0f, 0.94f, 1.0f);
    TextFont->DrawString(text, TruncToInt(x), TruncToInt(y), 0);
    // Back to plain white, since the tint is set on the font's own picture and would colour later
    // text.
    if (picture != nullptr) picture->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
}

void UpdateLevelBanner() {
    // The banner runs only while the background is fully shown.
    if (PlayerShip == nullptr || PlayerShip->backgroundPhase != kBackgroundShown) return;
    // End state: nothing more is drawn until BannerX is set again.
    if (BannerX <= -kScreenWidth) {
        BannerX = -kScreenWidth;
        return;
    }
    // A font without a picture measures -1, as the font itself answers.
    const int w = TextFont != nullptr ? TextFont->GetStringWidth(LevelTitle, 0) : -1;
    const int c = (kScreenWidth - w) / 2;
    const int d = kScreenWidth - c;

    if (BannerHold == 0) {
        if (c < BannerX) {
            BannerPhase += 0.029f;
            if (BannerPhase >= 1.57f) {
                BannerX = static_cast<float>(c);
                BannerPhase = 1.57f;
            } else {
                // While sliding in, BannerX is not the text's x: it climbs from c toward the
                // screen width with the sine, while the text drawn below comes in with the cosine.
                // Staying above c keeps this branch running until the angle reaches 1.57, on the
                // 55th frame.
                BannerX = static_cast<float>(c + d * std::sin(static_cast<double>(BannerPhase)));
            }
            DrawLevelBanner(LevelTitle, static_cast<float>(c + d * std::cos(static_cast<double>(BannerPhase))),
                            kBannerY);
        } else {
            BannerX = static_cast<float>(c);
            BannerHold = 1;
            DrawLevelBanner(LevelTitle, static_cast<float>(c), kBannerY);
        }
        return;
    }

    // The gamepad is not read here.
    if (IsKeyDown(QorKeyCode::Space) || IsKeyDown(QorKeyCode::Z) || IsKeyDown(QorKeyCode::LeftControl) ||
        IsMouseButtonDown()) {
        // Becomes 202 just below, so the title starts leaving in this same frame.
        BannerHold = 201;
    }
    BannerHold++;
    if (BannerHold < 200) {
        DrawLevelBanner(LevelTitle, BannerX, kBannerY);
    } else {
        // The angle left at 1.57 is the first step, so the title moves 1.57, 2.07, 2.57 and so on.
        BannerX -= BannerPhase;
        BannerPhase += 0.5f;
        DrawLevelBanner(LevelTitle, BannerX, kBannerY);
    }
}
