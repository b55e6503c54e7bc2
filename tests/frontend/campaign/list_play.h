// The six level lists of the generated data (two scene sets, three ways),
// and what the players of whole lists share: the shipped data folder, the
// way through the menus into a game and out of the program again, and the
// level files a list names.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/SharedState.h"
#include "tests/support/game/play_fixture.h"

struct ListCase {
    int sceneSet;
    Way way;
    const char* name;
};

// Test names and failure messages show the list by its name.
inline void PrintTo(const ListCase& list, std::ostream* out) { *out << list.name; }

inline constexpr ListCase kLists[] = {
    {1, Eagle, "scene1_eagle"}, {1, Tiger, "scene1_tiger"}, {1, Dragon, "scene1_dragon"},
    {2, Eagle, "scene2_eagle"}, {2, Tiger, "scene2_tiger"}, {2, Dragon, "scene2_dragon"},
};

class ListPlayTest : public PlayTest {
protected:
    std::string DataFolder() const override { return BuildFolder() + "/data"; }

    // The menus: on the first title, Play at the frame given and the way of
    // the preferences a second later; on the next title, Quit; the ending
    // left with fire. True when the moment is not one of play (no game
    // with its ship and effects on the screen).
    static bool Menus(const Moment& m, uint64_t playAt);

    // The level files the list names, in order, as paths under the build
    // folder.
    static std::vector<std::string> LevelFiles(const ListCase& list);
};
