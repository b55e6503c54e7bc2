#include "frontend/TitleScreen.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Paths.h"
#include "engine/window/QorWindow.h"
#include "frontend/OptionsScreen.h"
#include "frontend/ScreenKit.h"
#include "game/GameLoop.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/sound/SoundBank.h"

TitleRunState TitleState;

namespace {

RunStateRegistration titleReset([] { TitleState = TitleRunState{}; });

struct MenuEntry {
    float sourceTop, sourceBottom;
    int16_t y;
    float dimAlpha;
};
// Play, Options, Quit: their strips of the menu-items picture, their line on
// the screen and their alpha while not chosen.
constexpr MenuEntry kMenuEntries[3] = {{0, 37, 450, 0.1f}, {38, 65, 488, 0.25f}, {66, 96, 516, 0.25f}};

// One step of a fade: clears with the clear colour in force, then sets the
// grey of the next frame.
void FadeFrame(float grey) {
    GameWindow->SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
    GameWindow->SetClearColor(grey, grey, grey, 1.0f);
    GameWindow->Flip(true, true);
}

// A missing picture counts as 0 wide, so callers can work out sizes before their null test.
int PictureWidth(QorGraphic* picture) { return picture ? static_cast<int>(picture->GetPictureWidth()) : 0; }
int PictureHeight(QorGraphic* picture) { return picture ? static_cast<int>(picture->GetPictureHeight()) : 0; }

// An input read edge-triggered: true on the first frame it is held.
bool Pressed(bool down, uint8_t* held) {
    // The flag belongs to one input and has to live across frames; only a release arms it again.
    if (!down) {
        *held = 0;
        return false;
    }
    if (*held) return false;
    *held = 1;
    return true;
}

}  // namespace

// The mouse button counts anywhere on the screen here. The title's own confirm is spelled out
// separately because it limits clicks to the menu.
bool IsConfirmDown() {
    return IsKeyDown(QorKeyCode::Space) || IsKeyDown(QorKeyCode::Return) || IsMouseButtonDown() ||
           IsKeyDown(QorKeyCode::Z) || IsKeyDown(QorKeyCode::LeftControl) || IsGamepadFireDown();
}

namespace {

// The title's pictures, loaded on entry and deleted on the way out.
struct TitlePictures {
    QorGraphic* items;
    QorGraphic* logo;
    QorGraphic* makerLogo;
    QorGraphic* engineLogo;
};

// The menu's state while it runs.
struct TitleMenu {
    float logoAlpha = 0.0f;
    float fadingOut = 0.0f;  // 1 once Play or Quit is confirmed
    int lastMouseX = -1, lastMouseY = -1;
    uint8_t downHeld = 0, upHeld = 0;
};

void ToggleFullScreenOnF() {
    if (!IsKeyDown(QorKeyCode::F)) return;
    FullScreenToggle = FullScreenToggle == 0 ? 1 : 0;
    GameWindow->SetFullScreen(FullScreenToggle != 0);
    WaitKeyRelease(QorKeyCode::F);
}

// The logo fades in, and out once a choice is confirmed; true when it has
// faded out and the menu ends.
bool StepLogoFade(TitleMenu& menu) {
    if (menu.fadingOut == 0.0f) {
        if (menu.logoAlpha < 1.0f) menu.logoAlpha = menu.logoAlpha + 0.1f;
        else menu.logoAlpha = 1.0f;
        return false;
    }
    if (menu.logoAlpha >= 0.0f) menu.logoAlpha = menu.logoAlpha - 0.1f;
    if (menu.logoAlpha < 0.0f) {
        menu.logoAlpha = 0.0f;
        return true;
    }
    return false;
}

// Down and Up (or the stick) move the choice round the three items.
void MoveChoiceByKeys(TitleMenu& menu) {
    if (Pressed(IsKeyDown(QorKeyCode::Down) || (UseGamepad == 1 && IsJoystickDown(0)), &menu.downHeld)) {
        MenuChoice = MenuChoice + 1;
        if (MenuChoice > QuitGame) MenuChoice = PlayGame;
        PlaySlot(GotBonusSound);
    }
    if (Pressed(IsKeyDown(QorKeyCode::Up) || (UseGamepad == 1 && IsJoystickUp(0)), &menu.upHeld)) {
        MenuChoice = MenuChoice - 1;
        if (MenuChoice < PlayGame) MenuChoice = QuitGame;
        PlaySlot(GotBonusSound);
    }
}

// The logo; once it is in, the three items and the two small logos.
void DrawTitle(const TitlePictures& pictures, const TitleMenu& menu) {
    if (QorGraphic* logo = pictures.logo) {
        // The picture's outer pixel frame is never shown.
        const int w1 = static_cast<int>(logo->GetPictureWidth() - 1);
        const int h1 = static_cast<int>(logo->GetPictureHeight() - 1);
        logo->BlitAlphaRotoZoom(1, 1, static_cast<float>(w1), static_cast<float>(h1),
                                static_cast<int16_t>((kScreenWidth - w1) / 2 + 20),
                                static_cast<int16_t>((kScreenHeight - h1) / 2 - 50), 0.0f, 2 - menu.logoAlpha,
                                menu.logoAlpha, false, false);
    }
    if (!(menu.fadingOut == 0.0f && menu.logoAlpha >= 1.0f)) return;
    if (pictures.items) {
        for (int i = 0; i < 3; ++i) {
            const MenuEntry& entry = kMenuEntries[i];
            const float alpha = MenuChoice == i + 1 ? 1.0f : entry.dimAlpha;
            pictures.items->BlitAlphaRotoZoom(0, entry.sourceTop, 112, entry.sourceBottom, 344, entry.y, 0.0f, 1.0f,
                                              alpha, false, false);
        }
    }
    QorGraphic* makerLogo = pictures.makerLogo;
    const int mw = PictureWidth(makerLogo), mh = PictureHeight(makerLogo);
    if (makerLogo)
        makerLogo->Blit(0, 0, static_cast<float>(mw), static_cast<float>(mh), static_cast<int16_t>(kScreenWidth - mw),
                        static_cast<int16_t>(kScreenHeight - mh), false, false);
    QorGraphic* engineLogo = pictures.engineLogo;
    const int ew = PictureWidth(engineLogo), eh = PictureHeight(engineLogo);
    if (engineLogo)
        engineLogo->BlitAlphaRotoZoom(0, 0, static_cast<float>(ew), static_cast<float>(eh), 0,
                                      static_cast<int16_t>(kScreenHeight - eh), 0.0f, 1.0f, 0.2f, false, false);
}

// A confirm starts the fade out for Play and Quit, or runs the options.
void ConfirmChoice(TitleMenu& menu) {
    // The click area is wider than the hover areas.
    const int clickX = GetMouseX(), clickY = GetMouseY() - 20;
    const bool confirm = IsKeyDown(QorKeyCode::Space) || IsKeyDown(QorKeyCode::Return) || IsKeyDown(QorKeyCode::Z) ||
                         IsKeyDown(QorKeyCode::LeftControl) || IsGamepadFireDown() ||
                         (IsMouseButtonDown() && clickX >= 333 && clickX <= 459 && clickY >= 436 && clickY <= 529);
    if (!confirm) return;
    if (MenuChoice == PlayGame || MenuChoice == QuitGame) {
        menu.fadingOut = 1.0f;
        if (menu.logoAlpha >= 1.0f) {
            SetSlotVolume(GotBonusSound, 80);
            PlaySlot(GotBonusSound);
            PlaySlot(RazorSound);
        }
    } else if (MenuChoice == ShowOptions) {
        RunOptionsScreen();
        menu.logoAlpha = 0.0f;
    }
}

// Hover acts only on frames in which the mouse moved.
void HoverChoice(TitleMenu& menu) {
    const int mouseX = GetMouseX(), mouseY = GetMouseY() - 20;
    if (mouseX == menu.lastMouseX && mouseY == menu.lastMouseY) return;
    if (mouseX >= 346 && mouseX <= 459) {
        if (mouseY >= 438 && mouseY <= 463) MenuChoice = PlayGame;
        else if (mouseY >= 464 && mouseY <= 492) MenuChoice = ShowOptions;
        else if (mouseY >= 493 && mouseY <= 524) MenuChoice = QuitGame;
    }
    menu.lastMouseX = mouseX;
    menu.lastMouseY = mouseY;
}

// The menu's frames until the logo has faded out or a quit was asked for.
void RunTitleMenu(const TitlePictures& pictures) {
    TitleMenu menu;
    for (;;) {
        ToggleFullScreenOnF();
        GameWindow->SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        GameWindow->SetView(0.0f, 0.0f, 0.0f, 1.0f, true);
        if (StepLogoFade(menu)) break;
        MoveChoiceByKeys(menu);
        GameWindow->ResetView();
        DrawTitle(pictures, menu);
        ConfirmChoice(menu);
        DrawMouseCursor();
        HoverChoice(menu);
        // The menu keeps running while the window is in the background.
        GameWindow->Flip(false, true);
        if (QuitRequested()) break;
    }
}

}  // namespace

void RunTitleScreen() {
    // Every loop a game may have left audible, the twin's return and the
    // razor laser among them.
    for (SoundSlot loop : {ElectricLoop, OctopusLoop, BeamingLoop, PumpLoop, TchooLoop, RazorLaserLoop})
        SetSlotVolume(loop, 0);
    PlayMusic(MakeFullPath("data\\audio\\intro.ogg"));
    TitlePictures pictures;
    pictures.items = LoadScreenPicture("data\\gfx\\plopq.bmp", true);
    pictures.logo = LoadScreenPicture("data\\gfx\\logo1.bmp", true);
    pictures.makerLogo = LoadScreenPicture("data\\gfx\\brondel.bmp", true);
    pictures.engineLogo = LoadScreenPicture("data\\gfx\\qor.bmp");
    PlaySlot(RazorSound);

    float grey = 0.0f;
    for (;;) {
        FadeFrame(grey);
        grey = grey + 0.04f;
        if (grey >= 1.0f || QuitRequested()) break;
    }
    GameWindow->SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);

    RunTitleMenu(pictures);

    GameWindow->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    delete pictures.logo;
    delete pictures.items;
    delete pictures.makerLogo;
    delete pictures.engineLogo;
    grey = 1.0f;
    for (;;) {
        FadeFrame(grey);
        grey = grey - 0.04f;
        if (grey <= 0.0f || QuitRequested()) break;
    }
    SetSlotVolume(GotBonusSound, 80);
    SetSlotVolume(MusicStream, 100);
}
