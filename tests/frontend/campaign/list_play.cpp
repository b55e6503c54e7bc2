/*
 * Steps through the menus with key taps timed by frame, and turns a list's levels.ini into paths
 * the tests can open; neither function keeps state between calls.
 */
#include "tests/frontend/campaign/list_play.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "game/effects/EffectsManager.h"
#include "game/ship/Ship.h"
#include "platform/core/keys.h"

bool ListPlayTest::Menus(const Moment& m, uint64_t playAt) {
    if (m.stage == Stage::Title && m.titles == 1) {
        if (m.frame == playAt) Tap(VK_RETURN);
        if (m.frame == playAt + 60) Tap(VK_RETURN);  // the way from the preferences
        return true;
    }
    if (m.stage == Stage::Title && m.titles >= 2) {
        if (m.frame == 40) Tap(VK_UP);
        if (m.frame == 45) Tap(VK_RETURN);
        return true;
    }
    if (m.stage == Stage::Ending) {
        if (m.frame == 30) Tap(VK_SPACE, 3);
        return true;
    }
    // FairTest dereferences both pointers straight after a false result, so a game stage lacking
    // either one must still return true.
    return m.stage != Stage::Game || !PlayerShip || !Effects;
}

std::vector<std::string> ListPlayTest::LevelFiles(const ListCase& list) {
    // Indexed by the list's way, so the order must match the enum's values.
    static const char* const ways[] = {"", "eagle", "tiger", "dragon"};
    const std::string root = BuildFolder() + "/";
    std::ifstream in(root + "data/levels/scene" + std::to_string(list.sceneSet) + "/" + ways[list.way] +
                     "/levels.ini");
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3 || line[0] != 'L' || !std::isdigit(static_cast<unsigned char>(line[1]))) continue;
        // On a line without '=', npos + 1 wraps to 0 and the whole line is taken as the path.
        std::string path = line.substr(line.find('=') + 1);
        path.erase(std::remove(path.begin(), path.end(), '\r'), path.end());
        std::replace(path.begin(), path.end(), '\\', '/');
        files.push_back(root + path);
    }
    return files;
}
