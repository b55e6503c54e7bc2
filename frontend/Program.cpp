#include "frontend/Program.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/text/FontGlyphs.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "frontend/ChooseWay.h"
#include "frontend/Preferences.h"
#include "frontend/ScreenKit.h"
#include "frontend/StartDialog.h"
#include "frontend/TitleScreen.h"
#include "game/GameLoop.h"
#include "game/SharedState.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "game/sound/SoundBank.h"
#include "platform/core/lost_display.h"

void StartNewGame() {
    // Reset before the way is chosen, so going back with Escape also leaves the level at 1.
    GameFinished = 0;
    LevelNumber = 1;
    ClearExtraAliens();
    if (ChooseWay()) return;
    if (QuitRequested()) return;
    LoadKamikazePaths();
    RunGame(Preferences.ChosenWay);
}

void RunMainLoop() {
    CursorPicture = LoadScreenPicture("data\\gfx\\mouse.tga");
    // Made once for the whole run.
    if (!TextFont) {
        TextFont = new QorFont(MakeFullPath("data\\gfx\\trebuchet.tga"), TextFontGlyphs);
        if (QorGraphic* picture = TextFont->GetFontPicture()) picture->SetLinearFiltering(false);
    }
    for (;;) {
        RunTitleScreen();
        // A close can end the title with MenuChoice still on Play, so the quit flag is tested as
        // well.
        if (MenuChoice == PlayGame && !QuitRequested()) StartNewGame();
        if (QuitRequested() || MenuChoice == QuitGame) break;
    }
    delete CursorPicture;
    CursorPicture = nullptr;
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    InitProgramFolder();
    if (!RunStartDialog()) return 0;

    // A window that could not be made or opened presents nothing and could
    // never see a close: after the engine's message the program ends, and
    // the preferences, never read, are not written over.
    GameWindow = CreateGameWindow(false, false);
    if (!GameWindow) return 1;
    if (!GameWindow->OpenWindow(kScreenWidth, kScreenHeight, 16, Windowed != 0, "Tarvok")) {
        delete GameWindow;
        GameWindow = nullptr;
        return 1;
    }
    HideMouseCursor();
    LoadSoundBank();
    LoadPreferences();
    // Should the display be lost, the run's preferences are still written
    // before the program ends; only once they were read, so that a loss
    // before that never writes the defaults over them.
    SetLostDisplayHandler(SavePreferences);
    if (UseGamepad == 1) CaptureJoystick(0);

    RunMainLoop();

    SavePreferences();
    SetLostDisplayHandler(nullptr);
    if (UseGamepad == 1) ReleaseJoystick(0);
    FreeSoundBank();
    ShowMouseCursor();
    delete GameWindow;
    GameWindow = nullptr;
    Sleep(1000);
    return 0;
}
