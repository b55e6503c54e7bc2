// A level file under the fuzzer, through the whole level start: the level
// list names the input, LoadLevel carries the previous level's aliens over,
// reads the image, takes it in, sets up the aliens, builds the layers'
// points and makes the title. Then every accessor and every point is read
// back and the layers are freed and cleared. Any input must end quickly
// without a fault.
#include <cstring>
#include <string>

#include "engine/system/Paths.h"
#include "game/LevelStart.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelList.h"
#include "game/level/Paths.h"
#include "platform/host/virtual/virtual.h"
#include "tests/fuzz/input_file.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

// The program folder with a level list whose first entry is the input file.
struct Program {
    qortest::TempFolder folder;
    std::string input = qorfuzz::InputFile(nullptr, 0, ".lvl");
    Program() {
        // A drive path in the list is kept as it is.
        folder.Write("data/levels/scene1/eagle/levels.ini",
                     "[DATA]\r\nL1=" + qortest::WindowsForm(input) + "\r\nD1=600\r\nK1=2\r\n");
        SetProgramFolderForTesting(qortest::WindowsForm(folder.path()).c_str());
    }
};

volatile unsigned sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program program;
    // The boxes of a damaged file are recorded; a fresh host keeps the
    // record short.
    virt::Reset();
    qorfuzz::InputFile(data, size, ".lvl");
    // Each input starts from the previous one's level, as a game does from
    // level to level, but with room in the carried-over record.
    GameFinished = 0;
    ClearExtraAliens();
    LoadLevel(1);
    unsigned sum = 0;
    for (int l = -1; l <= kMaxLayers; ++l) {
        sum += static_cast<unsigned>(CurrentLevel.CountActiveAliens(l)) +
               static_cast<unsigned>(CurrentLevel.GetSegmentCount(l));
        for (int j = -1; j <= kAliensPerLayer; ++j)
            if (Alien* a = CurrentLevel.GetAlien(l, j))
                sum += static_cast<unsigned>(a->type) + static_cast<unsigned>(a->frame) + a->active;
        int count = 0;
        if (PathPoint* points = CurrentLevel.GetLayerPoints(l, &count))
            for (int i = 0; i < count; ++i)
                sum += static_cast<unsigned>(points[i].x) + static_cast<unsigned>(points[i].y) +
                       static_cast<unsigned>(points[i].angle);
        float x = 0;
        for (int s = -1; s <= kMaxSegments; ++s)
            CurrentLevel.GetSegment(l, s, &x, &x, &x, &x, &x, &x, &x, &x);
    }
    sum += static_cast<unsigned>(std::strlen(LevelTitle));
    CarryOverAliens();
    FreeLayerPaths(size % 2 == 0);
    sink = sum;
    return 0;
}
