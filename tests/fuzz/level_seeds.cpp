// Seeds of the level target: a level with two layers of aliens on chained
// paths (a boss, a placeholder, random start frames), one without layers
// and a short file.
#include "tests/fuzz/seeds.h"
#include "tests/support/game/level_data.h"

int main(int argc, char** argv) {
    using namespace gametest;
    auto level = NewLevel(1200, "Seed level");
    level->layerCount = 2;
    for (int l = 0; l < 2; ++l) {
        LevelLayer& layer = level->layers[l];
        layer.startPosition = 900 - 400 * l;
        layer.segmentCount = 2;
        layer.segments[0] = StraightSegment(850, 100, 400, 300);
        layer.segments[1] = StraightSegment(400, 300, -50, 100);
    }
    const int types[] = {4, 1, 6, 7, 19, 2, 20};
    for (int j = 0; j < 7; ++j) level->layers[0].aliens[j] = MakeAlien(types[j], 40, 30 + j, 100 + 80 * j, 150);
    level->layers[1].aliens[0] = MakeAlien(22, 200, 200, 400, 100);
    level->layers[1].aliens[1] = MakeAlien(9, 110, 130, 400, 200);
    auto empty = NewLevel(480, "No layers");
    return qorfuzz::WriteSeeds(argc, argv,
                               {{"two_layers.lvl", LevelBytes(*level)},
                                {"no_layers.lvl", LevelBytes(*empty)},
                                {"short.lvl", LevelBytes(*level, 7000)}});
}
