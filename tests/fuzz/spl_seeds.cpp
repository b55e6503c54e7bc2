// Seeds of the .spl target: a dive down, a loop of three segments and a
// short file.
#include "tests/fuzz/seeds.h"
#include "tests/support/game/level_data.h"

int main(int argc, char** argv) {
    using namespace gametest;
    LevelLayer down{};
    down.segmentCount = 1;
    down.segments[0] = StraightSegment(0, 0, 0, 550);
    LevelLayer loop{};
    loop.segmentCount = 3;
    loop.segments[0] = StraightSegment(0, 0, 200, 300);
    loop.segments[1] = StraightSegment(200, 300, -200, 300);
    loop.segments[2] = StraightSegment(-200, 300, 0, 100);
    loop.segments[2].control1X = -400;
    return qorfuzz::WriteSeeds(argc, argv,
                               {{"down.spl", LayerBytes(down)}, {"loop.spl", LayerBytes(loop)},
                                {"short.spl", LayerBytes(loop, 100)}});
}
