// The ini reader under the fuzzer: any text must answer every query within
// its bounds, with the keys the game asks for and with keys taken from the
// text itself.
#include <cstring>
#include <string>

#include "engine/system/IniFile.h"
#include "tests/fuzz/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qorfuzz::InputFile(data, size, ".ini");
    QorIniFile ini;
    if (!ini.LoadIniFile(path.c_str())) return 0;
    char value[64];
    // The first line names a section and a key to look for, as "section=key".
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    const size_t equals = line.find('=');
    const std::string section = line.substr(0, equals);
    const std::string key = equals == std::string::npos ? "" : line.substr(equals + 1);
    for (int outSize : {0, 1, 2, static_cast<int>(sizeof(value))}) {
        ini.ReadIniString(section.c_str(), key.c_str(), value, outSize);
        ini.ReadIniString("DATA", "L1", value, outSize);
    }
    ini.ReadIniInt(section.c_str(), key.c_str(), -1);
    ini.ReadIniInt("DATA", "D1", 7);
    ini.ReadIniInt("", "", 0);
    return 0;
}
