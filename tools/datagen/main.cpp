// datagen: writes the game's whole data folder (pictures, fonts, sounds,
// music, levels, paths, lists and the help page), the test-only data folder,
// the program's resource source and a contact sheet of the pictures. The
// same inputs give the same bytes on every run.
//
//   datagen --data DIR [--testdata DIR] [--resources FILE.cpp] [--sheet FILE.png] [--stamp FILE]
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/windows.h"
#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/Generator.h"

namespace datagen {

// Creates every missing folder along the path, parents first, because mkdir makes one level at a
// time: "out/gfx/bonus" gives "out", "out/gfx", then "out/gfx/bonus". Starting at 1 keeps the
// leading slash of an absolute path from yielding an empty name.
bool MakeFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        // EEXIST counts as success so that a rerun, or a parent shared with an earlier call,
        // passes.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = PlatformFopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only at fclose, so a write error can first show up here.
    if (fclose(f) != 0) ok = false;
    return ok;
}

}  // namespace datagen

int main(int argc, char** argv) {
    using namespace datagen;
    std::string data, testData, resources, sheet, stamp;
    // Options are read as key and value pairs; a repeated key keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--data") data = argv[i + 1];
        else if (key == "--testdata") testData = argv[i + 1];
        else if (key == "--resources") resources = argv[i + 1];
        else if (key == "--sheet") sheet = argv[i + 1];
        else if (key == "--stamp") stamp = argv[i + 1];
        else {
            fprintf(stderr, "datagen: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (data.empty() && resources.empty()) {
        fprintf(stderr, "usage: datagen --data DIR [--testdata DIR] [--resources FILE.cpp] [--sheet FILE.png]\n");
        return 2;
    }
    bool ok = true;
    // The result argument is evaluated before the call, so later steps still run after a failure;
    // ok, once false, stays false.
    auto step = [&ok](const char* what, bool result) {
        if (!result) fprintf(stderr, "datagen: %s failed\n", what);
        ok = ok && result;
    };
    if (!data.empty()) {
        // Only the deepest folders are listed: MakeFolders adds the parents, including the data
        // folder itself.
        for (const char* sub : {"/gfx/bonus", "/sprites", "/audio", "/kamikaze", "/help", "/levels/scene1/eagle",
                                "/levels/scene1/tiger", "/levels/scene1/dragon", "/levels/scene2/eagle",
                                "/levels/scene2/tiger", "/levels/scene2/dragon"})
            step("folders", MakeFolders(data + sub));
        step("pictures", WritePictures(data));
        step("fonts", WriteFonts(data + "/gfx"));
        step("effects", WriteEffects(data + "/audio"));
        step("music", WriteMusic(data + "/audio"));
        step("levels", WriteLevels(data));
        step("help", WriteHelp(data));
        if (!sheet.empty()) step("contact sheet", WriteContactSheet(data, sheet));
    }
    // The test levels need both folders, so --testdata with --resources alone writes none.
    if (!testData.empty() && !data.empty()) step("test levels", WriteTestLevels(testData, data));
    if (!resources.empty()) step("resources", WriteResources(resources));
    ReleaseFonts();
    // Written only when every step succeeded; after a failure an earlier stamp file is left
    // untouched.
    if (ok && !stamp.empty()) step("stamp", WriteText(stamp, "done\n"));
    // Exit code 1 means a failed step, 2 above means bad usage.
    return ok ? 0 : 1;
}
