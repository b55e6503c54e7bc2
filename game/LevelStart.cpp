#include "game/LevelStart.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/system/Paths.h"
#include "engine/system/SystemServices.h"
#include "engine/system/Timer.h"
#include "game/SharedState.h"
#include "game/aliens/AlienSetUp.h"
#include "game/aliens/Scene.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/scenery/Banner.h"
#include "game/ship/Ship.h"
#include "game/sound/SoundBank.h"

namespace {

const char* WayFolder(int way) {
    if (way == Eagle) return "eagle";
    if (way == Tiger) return "tiger";
    return "dragon";
}

// A "%d" key of the list for level n.
const char* Key(char* out, size_t size, char letter, int n) {
    std::snprintf(out, size, "%c%d", letter, n);
    return out;
}

}  // namespace

bool LoadLevel(int n) {
    if (Preferences.SceneSet < 1) Preferences.SceneSet = 1;
    if (Preferences.SceneSet > 2) Preferences.SceneSet = 2;
    if (GameFinished == 1) return false;
    CarryOverAliens();
    srand(GetMilliseconds());

    char path[kMaxPath];
    std::snprintf(path, sizeof path, "data\\levels\\scene%d\\%s\\levels.ini", Preferences.SceneSet,
                  WayFolder(Preferences.ChosenWay));
    LevelList.LoadIniFile(MakeFullPath(path));

    char key[16];
    char value[kMaxPath];
    LevelListEmpty = false;
    if (!LevelList.ReadIniString("DATA", Key(key, sizeof key, 'L', n), value, sizeof value)) {
        if (n == 1) {
            // A list without a first level (missing, unreadable or empty)
            // is no won game: the game ends with no bonus and no ending.
            // The box names the list by its absolute path, as the level
            // file's box does; by its own name when that path is too long.
            const char* full = MakeFullPath(path);
            ShowMessage(full[0] ? full : path, "no levels in this level list");
            LevelListEmpty = true;
            return false;
        }
        // The end of the list: the game is won.
        if (PlayerShip) PlayerShip->scrollMode = 0;
        GameFinished = 1;
        if (PlayerShip) {
            PlayerShip->score += 50000;
            PlayerShip->UpdateBestScore();
        }
        return false;
    }
    // MakeFullPath's buffer is shared: keep a copy.
    char levelPath[kMaxPath];
    std::snprintf(levelPath, sizeof levelPath, "%s", MakeFullPath(value));
    StartLevel(levelPath);

    int odds = LevelList.ReadIniInt("DATA", Key(key, sizeof key, 'D', n), 0);
    if (odds < 0 || odds > 2000) odds = 500;
    if (Preferences.Difficulty == Easy) odds += 400;
    if (Preferences.Difficulty == Hard) odds -= 150;
    LevelFireOdds = odds;

    int divers = LevelList.ReadIniInt("DATA", Key(key, sizeof key, 'K', n), 0);
    if (divers < 0 || divers > 100) divers = 6;
    MaxDivers = divers;

    LevelBackground = LevelList.ReadIniInt("DATA", Key(key, sizeof key, 'B', n), 0);
    if (PlayerShip && LevelBackground != PlayerShip->backgroundKind) PlayerShip->backgroundPhase = 0;
    LevelScrollMode = LevelList.ReadIniInt("DATA", Key(key, sizeof key, 'S', n), 0);
    if (PlayerShip) PlayerShip->UpdateBackgroundChange(LevelBackground, LevelScrollMode);

    if (LevelList.ReadIniString("DATA", Key(key, sizeof key, 'M', n), value, sizeof value)) {
        char musicPath[kMaxPath];
        std::snprintf(musicPath, sizeof musicPath, "%s", MakeFullPath(value));
        PlayMusic(musicPath);
    }

    // "Level %d - <name>", cut at 255 characters; the name is taken up to
    // 255 bytes, terminated in the file or not.
    int used = std::snprintf(LevelTitle, sizeof LevelTitle, "Level %d - ", LevelNumber);
    size_t room = sizeof LevelTitle - 1 - static_cast<size_t>(used);
    size_t length = strnlen(CurrentLevel.levelName, sizeof CurrentLevel.levelName - 1);
    if (length > room) length = room;
    std::memcpy(LevelTitle + used, CurrentLevel.levelName, length);
    LevelTitle[static_cast<size_t>(used) + length] = '\0';

    BannerX = 800.0f;
    BannerHold = 0;
    BannerPhase = 0.0f;
    return true;
}

void NextLevel() {
    LevelNumber = LevelNumber + 1;
    LoadLevel(LevelNumber);
}

bool StartLevel(const char* path) {
    ScreenShakeTimer = 0;
    LevelLoadFailed = false;
    if (!CurrentLevel.LoadLevelFile(path)) {
        ShowMessage(path, "error opening level");
        // The record is empty (also after a null path); the scene driver
        // ends the level at once.
        CurrentLevel.Clear();
        LevelLoadFailed = true;
        LevelLayerCount = CurrentLevel.GetLayerCount();
        return false;
    }
    LevelLayerCount = CurrentLevel.GetLayerCount();
    ScrollPosition = static_cast<float>(static_cast<int64_t>(CurrentLevel.GetLevelHeight()) + 80);
    if (LevelLayerCount <= 0) {
        ShowMessage("no layers in this level", "");
        // Nothing in it can ever end: it counts as complete at once, as an
        // unread file does.
        LevelLoadFailed = true;
        return false;
    }
    SetUpLevelAliens();
    return true;
}
