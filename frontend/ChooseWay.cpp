/*
 * Runs the choice as one blocking loop whose result stays in Preferences.ChosenWay. Each pass
 * reads Escape, the mouse, the direction keys and confirm, changes the way, and then draws one
 * frame. The black picture zooms in first and the scores appear once alpha reaches 1.0, but input
 * already counts during the zoom. A confirm or a close runs the zoom backwards to black, while
 * Escape returns at once.
 */
#include "frontend/ChooseWay.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "frontend/ScreenKit.h"
#include "frontend/TitleScreen.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/ship/Energy.h"

namespace {

// Caption boxes of the three ways in the screen's picture, and the x of each
// way's best score.
constexpr float kCaptionBoxes[3][4] = {{27, 494, 212, 588}, {323, 495, 498, 573}, {563, 493, 790, 573}};
constexpr int kScoreX[3] = {117, 366, 663};
// The two ways blacked out while a way is chosen, in the order drawn.
constexpr int kBlackedOut[3][2] = {{2, 3}, {3, 1}, {2, 1}};

// The confirm that chose Play on the title is released first; a close ends
// the wait too, so that a stuck key or button cannot keep the window open.
void WaitForConfirmRelease() {
    while (IsConfirmDown() && !QuitRequested()) GameWindow->ProcessMessage();
}

// The zoom is 2 - alpha, so the picture shrinks to zoom 1.0 as it turns opaque: alpha 0.3 draws at
// zoom 1.7.
void DrawZoomed(QorGraphic* picture, float alpha) {
    if (picture)
        picture->BlitAlphaRotoZoom(0, 0, kScreenWidth, kScreenHeight, 0, 0, 1.0f, 2 - alpha, alpha, false, false);
}

// The way under the mouse x, or 0 on the two borders.
int WayAtMouse(int x) {
    // An x of exactly 247 or 543 matches no way, and the caller then keeps the current choice.
    if (x < 247) return Eagle;
    if (x > 247 && x < 543) return Tiger;
    if (x > 543) return Dragon;
    return 0;
}

struct WayScreen {
    QorFont* digits;
    QorGraphic* ways;
    QorGraphic* black;
    // No destructor does this, so each way out of ChooseWay has to call it once; deleting a null
    // picture does nothing.
    void Free() {
        delete ways;
        delete black;
        delete digits;
    }
};

void DrawChoice(const WayScreen& screen) {
    if (screen.ways) screen.ways->Blit(0, 0, kScreenWidth, kScreenHeight, 0, 0, false, false);
    const int set = Preferences.SceneSet == 1 ? 1 : 2;
    for (int way = Eagle; way <= Dragon; ++way) {
        if (const int32_t* best = BestScoreCell(set, way, Preferences.Difficulty))
            screen.digits->DrawNumber(*best, kScoreX[way - 1], 3, 0);
    }
    const int chosen = Preferences.ChosenWay;
    // A way out of range would index outside kBlackedOut, so it gets no blackout. With Tiger (2)
    // the row is {3, 1}, which covers the captions of Dragon and Eagle.
    if (chosen < Eagle || chosen > Dragon || !screen.black) return;
    for (int other : kBlackedOut[chosen - 1]) {
        const float* box = kCaptionBoxes[other - 1];
        screen.black->FillRectangle(box[0], box[1], box[2], box[3], 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

}  // namespace

bool ChooseWay() {
    SetMousePosition(50, 50);
    WayScreen screen;
    screen.digits = new QorFont(MakeFullPath("data\\gfx\\rotw.tga"), DigitsFontGlyphs);
    screen.ways = LoadScreenPicture("data\\gfx\\ways.bmp");
    screen.black = LoadScreenPicture("data\\gfx\\waysblack.bmp");
    int lastMouseX = GetMouseX();
    WaitForConfirmRelease();

    float alpha = 0.0f;
    uint8_t leftHeld = 0, rightHeld = 0;
    for (;;) {
        if (IsKeyDown(QorKeyCode::Escape)) {
            screen.Free();
            return true;
        }
        const int mouseX = GetMouseX();
        // Only a moved mouse chooses; a resting one would otherwise undo the keyboard's choice on
        // the next pass.
        if (mouseX != lastMouseX) {
            const int way = WayAtMouse(mouseX);
            if (way != 0 && way != Preferences.ChosenWay) {
                Preferences.ChosenWay = static_cast<int16_t>(way);
                PlaySlot(GotBonusSound);
            }
            lastMouseX = mouseX;
        }

        const bool confirm = IsConfirmDown();
        const bool left = IsKeyDown(QorKeyCode::Left) || (UseGamepad == 1 && IsJoystickLeft(0));
        const bool right = IsKeyDown(QorKeyCode::Right) || (UseGamepad == 1 && IsJoystickRight(0));
        // The held flag allows one step per press: the key must be seen released before it steps
        // again. At Eagle a further press neither wraps round nor plays the sound.
        if (!left) {
            leftHeld = 0;
        } else if (!leftHeld) {
            leftHeld = 1;
            if (Preferences.ChosenWay - 1 < Eagle) {
                Preferences.ChosenWay = Eagle;
            } else {
                Preferences.ChosenWay = static_cast<int16_t>(Preferences.ChosenWay - 1);
                PlaySlot(GotBonusSound);
            }
        }
        if (!right) {
            rightHeld = 0;
        } else if (!rightHeld) {
            rightHeld = 1;
            if (Preferences.ChosenWay + 1 > Dragon) {
                Preferences.ChosenWay = Dragon;
            } else {
                Preferences.ChosenWay = static_cast<int16_t>(Preferences.ChosenWay + 1);
                PlaySlot(GotBonusSound);
            }
        }
        // Tested after the direction keys, so a step made in the same pass still counts.
        if (confirm) break;

        GameWindow->ResetView();
        alpha = alpha + 0.1f;
        if (alpha < 1.0f) {
            DrawZoomed(screen.black, alpha);
        } else {
            alpha = 1.0f;
            DrawChoice(screen);
        }
        DrawMouseCursor();
        // The choice keeps running while the window is in the background.
        GameWindow->Flip(false, true);
        if (QuitRequested()) break;
    }

    alpha = 1.0f;
    do {
        GameWindow->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GameWindow->SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        DrawZoomed(screen.black, alpha);
        alpha = alpha - 0.1f;
        GameWindow->Flip(true, true);
    } while (alpha > 0.0f);
    // The zoom's last frame still shows the picture at an alpha of about 0.1; these empty frames
    // leave plain black.
    for (int i = 0; i < 2; ++i) {
        GameWindow->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        GameWindow->SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        GameWindow->Flip(true, true);
    }
    GameWindow->SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    screen.Free();
    // Keeps the confirm that chose the way from still being down when the caller goes on.
    WaitForConfirmRelease();
    return false;
}
