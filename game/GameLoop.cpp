#include "game/GameLoop.h"

#include <cstdio>
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "game/LevelStart.h"
#include "game/SharedState.h"
#include "game/aliens/Scene.h"
#include "game/effects/EffectsManager.h"
#include "game/level/Alien.h"
#include "game/level/LevelList.h"
#include "game/scenery/Banner.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

namespace {

// The window is closing, or its close (the window's close button, SIGINT,
// SIGTERM) is already waiting in the queue. The ending's waits for the
// mouse button and for fire handle no message, so they look at the queue
// without taking from it: a stuck button or key cannot keep the window open.
bool IsCloseComing() {
    if (GameWindow->IsQuitRequested()) return true;
    MSG pending;
    return PeekMessageA(&pending, nullptr, WM_CLOSE, WM_QUIT, PM_NOREMOVE) != FALSE;
}

// The score line "-<score>-" at the top at the fading alpha, over its
// shadow drawn a pixel lower at half that alpha.
void DrawScoreLine(float alpha) {
    if (!TextFont) return;
    char text[32];
    std::snprintf(text, sizeof text, "-%d-", static_cast<int>(PlayerShip->score));
    QorGraphic* picture = TextFont->GetFontPicture();
    if (!picture) return;
    picture->SetTint(0.0f, 0.0f, 0.0f, alpha / 2);
    TextFont->DrawStringCentered(text, 0, kScreenWidth - 1, 3, 1);
    picture->SetTint(1.0f, 1.0f, 0.96f, alpha);
    TextFont->DrawStringCentered(text, 0, kScreenWidth, 2, 1);
    picture->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void RunGame(int way) {
    float scoreAlpha = 0.0f;
    LoadSprites();
    // The ship's constructor hands its weapons picture to the effects, so
    // the effects come first.
    Effects = new EffectsManager;
    PlayerShip = new Ship;
    BannerX = kScreenWidth;
    PlayerShip->ResetShip(static_cast<int16_t>(way));
    ClearExtraAliens();
    LoadLevel(1);

    for (;;) {
        // A level list without a first level: back to the title (also when
        // a continue finds the list gone).
        if (LevelListEmpty) break;
        if (IsKeyDown(QorKeyCode::T)) {
            // y is drawn first.
            const int y = rand() % kScreenHeight;
            const int x = rand() % kScreenWidth;
            Effects->SpawnPraiseText(static_cast<float>(x), static_cast<float>(y));
        }
        if (IsKeyDown(QorKeyCode::P)) PauseGame();
        if (IsKeyDown(QorKeyCode::Escape)) PlayerShip->energy = 0;

        PlayerShip->UpdateBackgroundChange(LevelBackground, LevelScrollMode);
        PlayerShip->ControlShip();

        // Only the background shakes: the ship and everything after it are
        // drawn under the default view.
        if (ScreenShakeTimer > 0) {
            ScreenShakeTimer = ScreenShakeTimer - 1;
            const int ox = rand() % 8 - 4;
            const int oy = rand() % 8 - 4;
            GameWindow->SetView(static_cast<float>(ox), static_cast<float>(oy), 0.0f, 1.0f, false);
        } else {
            GameWindow->ResetView();
        }
        PlayerShip->DrawBackground();
        GameWindow->ResetView();
        PlayerShip->DrawShip();

        if (GameFinished == 1 && Effects->AllDebrisDead()) {
            RunEnding();
            break;
        }

        UpdateGameScene(static_cast<int>(BannerX));
        PlayerShip->UpdateShipShots();
        PlayerShip->UpdateSpecialWeapon();

        if (PlayerShip->score > 0) {
            scoreAlpha = scoreAlpha + 0.01f;
            if (scoreAlpha > 1.0f) scoreAlpha = 1.0f;
        } else {
            scoreAlpha = scoreAlpha - 0.1f;
            if (scoreAlpha < 0.0f) scoreAlpha = 0.0f;
        }
        DrawScoreLine(scoreAlpha);

        if (PlayerShip->UpdateEnergy()) break;
        UpdateLevelBanner();
        GameWindow->Flip(true, true);
        if (GameWindow->IsQuitRequested()) break;
    }

    // The music is left alone: after a close it plays on until the sound
    // bank is freed; the ending and the game-over screen have deleted it.
    FreeLayerPaths(true);
    FreeSprites();
    delete PlayerShip;
    PlayerShip = nullptr;
    delete Effects;
    Effects = nullptr;
}

void PauseGame() {
    float counter = 0.0f;
    WaitKeyRelease(QorKeyCode::P);
    // Taken at the start of a frame, the grab holds the last game frame.
    QorGraphic* grab = CreatePicture();
    if (grab) grab->GrabScreen(nullptr);
    for (;;) {
        GameWindow->ResetView();
        if (grab) grab->Blit(0, 0, kScreenWidth, kScreenHeight, 0, 0, false, false);
        // "Paused" blinks: 50 frames without it, then 51 with it.
        counter = counter + 1;
        if (counter > 50 && TextFont) TextFont->DrawStringCentered("Paused", 0, kScreenWidth, 20, 0);
        if (counter > 100) counter = 0;
        if (IsKeyDown(QorKeyCode::P)) break;
        GameWindow->Flip(true, true);
        if (GameWindow->IsQuitRequested()) break;
    }
    delete grab;
    WaitKeyRelease(QorKeyCode::P);
}

void RunEnding() {
    while (IsMouseButtonDown() && !IsCloseComing()) {
    }
    WaitKeyRelease(QorKeyCode::Space);
    WaitKeyRelease(QorKeyCode::LeftControl);

    // The fade's alpha is a double: its 0.01 steps reach 0 after 99 drawn
    // frames (0.99 down to 0.01).
    QorGraphic* grab = CreatePicture();
    if (grab) grab->GrabScreen(nullptr);
    double alpha = 1.0;
    for (;;) {
        GameWindow->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GameWindow->SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        alpha = alpha - 0.01;
        if (alpha <= 0) break;
        if (grab)
            grab->BlitAlphaRotoZoom(0, 0, kScreenWidth, kScreenHeight, 0, 0, 0.0f, 1.0f, static_cast<float>(alpha),
                                    false, false);
        GameWindow->Flip(true, true);
        if (GameWindow->IsQuitRequested()) break;
    }
    delete grab;
    GameFinished = 1;

    QorGraphic* wayPicture = CreatePicture();
    PlayMusic(MakeFullPath("data\\audio\\congrats.ogg"));
    if (wayPicture) {
        switch (Preferences.ChosenWay) {
            case Eagle: wayPicture->LoadPicture(MakeFullPath("data\\gfx\\eagle.bmp"), true, true); break;
            case Tiger: wayPicture->LoadPicture(MakeFullPath("data\\gfx\\tiger.bmp"), true, true); break;
            case Dragon: wayPicture->LoadPicture(MakeFullPath("data\\gfx\\dragon.bmp"), true, true); break;
            default: break;
        }
    }
    QorGraphic* textPicture = CreatePicture();
    if (textPicture) textPicture->LoadPicture(MakeFullPath("data\\gfx\\congratext.tga"), true, true);

    while (Ship::IsFirePressed() && !IsCloseComing()) {
    }
    while (!Ship::IsFirePressed()) {
        GameWindow->ResetView();
        if (wayPicture) wayPicture->Blit(0, 0, kScreenWidth, kScreenHeight, 0, 0, false, false);
        if (textPicture) {
            const int16_t x = Preferences.ChosenWay == Eagle ? 280 : 20;
            textPicture->BlitAlpha(0, 0, textPicture->GetPictureWidth(), textPicture->GetPictureHeight(), x, 10,
                                   false, false);
        }
        GameWindow->Flip(true, true);
        if (GameWindow->IsQuitRequested()) break;
    }

    // Deleting the track ends its streaming thread.
    delete SoundBank[MusicStream];
    SoundBank[MusicStream] = nullptr;
    delete wayPicture;
    delete textPicture;
}

void DrawMouseCursor() {
    if (!CursorPicture) return;
    const short x = GetMouseX();
    const short y = GetMouseY();
    // The drawn cursor covers the screen's 800 x 600 plus its right and
    // bottom edge lines; beyond them the system cursor takes over.
    if (x < 0 || y < 0 || x > kScreenWidth || y > kScreenHeight) {
        ShowMouseCursor();
        return;
    }
    HideMouseCursor();
    CursorPicture->BlitAlpha(0, 0, CursorPicture->GetPictureWidth(), CursorPicture->GetPictureHeight(), x,
                             y, false, false);
}
