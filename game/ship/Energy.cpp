// The ship's energy: the bar, the weapon it gives, the low-energy alarm, the
// death sequence with the game-over screen and its continue, the fire test
// and the best score.

#include "game/ship/Energy.h"

#include "engine/input/Input.h"
#include "engine/picture/QorGraphic.h"
#include "engine/sound/QorSound.h"
#include "engine/system/Factories.h"
#include "engine/system/Paths.h"
#include "engine/text/QorFont.h"
#include "engine/window/QorWindow.h"
#include "game/Convert.h"
#include "game/LevelStart.h"
#include "game/RunState.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/level/LevelList.h"
#include "game/sound/SoundBank.h"

// Turns the ship's energy into a weapon, a drawn bar and, when it runs out, the end of the game.
// Each frame UpdateEnergy scales energy by 8, looks the result up in this table and stores kind,
// level and shot limit in the Ship, where FireWeapon and the spawners read them. With energy gone
// it counts death frames in EnergyState, then hands over to RunGameOver, which runs its own frame
// loop until the player continues or the game ends. Thresholds must rise through row 29, because a
// row ends where the next begins.
const WeaponRow WeaponByEnergy[kWeaponRows] = {
    {0, 0, 0, 4},    {63, 0, 0, 4},   {141, 0, 0, 4}, {150, 0, 0, 6}, {165, 0, 0, 9},  {175, 0, 0, 10},
    {185, 0, 1, 11}, {195, 0, 1, 12}, {207, 1, 0, 8}, {220, 1, 0, 9}, {250, 1, 1, 12}, {280, 1, 2, 14},
    {300, 1, 2, 16}, {301, 3, 0, 3},  {320, 3, 0, 4}, {340, 3, 1, 5}, {360, 3, 2, 5},  {400, 3, 2, 6},
    {401, 4, 0, 2},  {430, 4, 1, 3},  {450, 4, 2, 4}, {485, 4, 2, 5}, {524, 4, 2, 6},  {525, 2, 0, 2},
    {560, 2, 0, 3},  {585, 2, 1, 4},  {620, 2, 2, 6}, {663, 2, 2, 9}, {782, 5, 2, 6},  {1000, 2, 1, 50},
    // Rows 30..49 are zero.
};

EnergyRunState EnergyState;

namespace {

RunStateRegistration energyStateReset([] { EnergyState = EnergyRunState{}; });

constexpr int kCountdownFrames = 200;

// Every endless loop of the sound bank, made silent when the game-over
// screen opens and at a continue, so that no effect plays on beyond its game.
void SilenceLoops() {
    for (SoundSlot loop : {ElectricLoop, OctopusLoop, BeamingLoop, PumpLoop, TchooLoop, RazorLaserLoop})
        SetSlotVolume(loop, 0);
}

}  // namespace

// On a shared edge the lower row wins: 141 gives row 1 and 142 gives row 2. Row 29 would end at
// row 30's zero threshold, so its span is empty and a bar above 1000 gives -1, as does a negative
// one.
int FindWeaponRow(float bar) {
    for (int row = 0; row + 1 < kWeaponRows; row++) {
        if (bar >= WeaponByEnergy[row].threshold && bar <= WeaponByEnergy[row + 1].threshold) return row;
    }
    return -1;
}

int32_t* BestScoreCell(int set, int way, int difficulty) {
    if (set < 1 || set > 2 || way < 1 || way > 3 || difficulty < 1 || difficulty > 3) return nullptr;
    return &Preferences.BestScores[set - 1][way - 1][difficulty - 1];
}

bool Ship::IsFirePressed() {
    bool fire = IsMouseButtonDown() || IsKeyDown(QorKeys::Space) || IsKeyDown(QorKeys::Z) ||
                IsKeyDown(QorKeys::LeftControl);
    if (UseGamepad == 1) fire = fire || IsJoystickButtonDown(0, 1) || IsJoystickButtonDown(0, 2);
    return fire;
}

void Ship::UpdateBestScore() {
    // Every scene set other than 1 is scored as set 2. A way or difficulty outside 1..3 yields a
    // null cell and the score is not recorded.
    int set = Preferences.SceneSet == 1 ? 1 : 2;
    int32_t* cell = BestScoreCell(set, Preferences.ChosenWay, Preferences.Difficulty);
    if (cell != nullptr && score > *cell) *cell = score;
}

bool Ship::UpdateEnergy() {
    if (energy > 100) energy = 100;

    float bar = energy * 8;
    if (bar <= 1) bar = 1;
    if (bar >= kScreenWidth - 1) bar = kScreenWidth - 1;

    if (bar < 141) {
        // A bar under 141 means energy below 17.625. Recovery does not clear the counter, so
        // separate low spells add up to the 131 frames that set off the alarm.
        EnergyState.alarmCounter++;
        if (EnergyState.alarmCounter > 130 && !IsSlotPlaying(AlertSound)) {
            EnergyState.alarmCounter = 0;
            PlaySlot(AlertSound);
        }
    }

    // Between the bar values 664 and 781 the special weapon stays as it was.
    if (bar <= 663) specialWeaponOn = 0;
    int row = FindWeaponRow(bar);
    if (row >= 0) {
        weaponKind = WeaponByEnergy[row].kind;
        weaponLevel = WeaponByEnergy[row].level;
        maxShots = WeaponByEnergy[row].maxShots;
        // Within this method the special weapon goes off only at a bar of 663 or less. With no
        // other change to energy, the drain of 0.01 a frame takes it from 100 to that point
        // (82.875) in about 1713 frames.
        if (weaponKind == WeaponSpecial) specialWeaponOn = 1;
    }

    float fill = energy * 8;
    if (fill <= 1) fill = 1;
    if (fill >= 790) fill = 790;

    GameWindow->ResetView();
    barPicture->SetLinearFiltering(false);
    barPicture->BlitAlpha(0, 60, kScreenWidth, 120, 0, 540, false, false);
    barPicture->BlitAlpha(4, 18, TruncToPixel(fill), 60, 4, 558, false, false);

    if (energy <= 0) {
        // Six explosions in the first 26 frames, the game-over screen in the 101st.
        if (EnergyState.deathCounter % 5 == 0 && EnergyState.deathCounter < 30) ShipExplosion(false);
        EnergyState.deathCounter++;
        if (EnergyState.deathCounter > 100) return RunGameOver();
    } else {
        // Energy regained before the 101st frame cancels the death sequence. A continue relies on
        // this too: ResetShip restores energy and the next call clears the counter.
        EnergyState.deathCounter = 0;
    }

    if (specialWeaponOn) energy -= 0.01f;
    return false;
}

bool Ship::RunGameOver() {
    float alpha = 0;
    int frameCounter = 0;
    int countdown = 9;

    // This has to precede ResetShip, which sets the score to 0 on a continue.
    UpdateBestScore();

    QorGraphic* screen = CreatePicture();
    screen->GrabScreen(nullptr);
    QorGraphic* picture = CreatePicture();
    picture->LoadPicture(MakeFullPath("data\\gfx\\gameover.bmp"), true, true);

    SilenceLoops();

    // A fire still held from the game must be released first; a closing
    // window ends the wait too.
    while (IsFirePressed() && !GameWindow->IsQuitRequested()) GameWindow->ProcessMessage();

    PlaySlot(GameOverSound);

    for (;;) {
        GameWindow->ResetView();
        screen->Blit(0, 0, kScreenWidth, kScreenHeight, 0, 0, false, false);

        alpha += 0.05f;
        // Alpha is put back to 1 here, so the next pass adds 0.05 and enters this branch again;
        // that makes frameCounter count every frame after the fade. Nine steps of 200 frames leave
        // 1800 frames to continue.
        if (alpha > 1.0f) {
            alpha = 1.0f;
            SetSlotVolume(MusicStream, 0);
            frameCounter++;
            if (frameCounter > kCountdownFrames - 1) {
                countdown--;
                frameCounter = 0;
            }
        } else {
            SetSlotVolume(MusicStream, static_cast<int>(100 - alpha * 100));
        }

        // The picture shrinks from double size to full size as it fades in.
        picture->BlitAlphaRotoZoom(0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, 2 - alpha, alpha, false, false);

        if (alpha >= 1.0f && TextFont != nullptr) {
            QorGraphic* font = TextFont->GetFontPicture();
            if (font != nullptr) font->SetTint(0, 0, 0, 0.6f);
            TextFont->DrawNumber(countdown, 786, 586, 0);
            // The picture belongs to TextFont, so later text would stay dark without this.
            if (font != nullptr) font->SetTint(1, 1, 1, 1);
        }

        if (IsKeyDown(QorKeys::Escape)) break;

        if (IsFirePressed()) {
            if (SoundBank[GameOverSound] != nullptr) SoundBank[GameOverSound]->StopSample();
            SetSlotVolume(MusicStream, 100);
            ResetShip(Preferences.ChosenWay);
            SilenceLoops();
            delete screen;
            delete picture;
            FreeLayerPaths(true);
            ClearExtraAliens();
            Effects->ResetEffects();
            LoadLevel(LevelNumber);
            return false;
        }

        GameWindow->Flip(true, true);
        if (GameWindow->IsQuitRequested() || countdown <= 0) break;
    }

    delete screen;
    delete picture;
    if (SoundBank[GameOverSound] != nullptr) SoundBank[GameOverSound]->StopSample();
    if (SoundBank[MusicStream] != nullptr) {
        delete SoundBank[MusicStream];
        // Clearing the slot leaves no pointer to the deleted stream.
        SoundBank[MusicStream] = nullptr;
    }
    return true;
}
