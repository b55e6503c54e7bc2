// QorIniFile on one CR LF fixture, and loads that fail or read short.

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/system/IniFile.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

using qortest::TempFolder;
using qortest::WriteFile;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ini.LoadIniFile(qortest::DataFile("system/levels.ini").c_str())); }
    QorIniFile ini;
};

TEST_F(IniTest, StringQueries) {
    const std::string digits = [] {
        std::string s;
        for (int i = 0; i < 30; ++i) s += "0123456789";
        return s;
    }();
    struct Case {
        const char* section;
        const char* key;
        int outSize;
        bool found;
        std::string value;
    } cases[] = {
        {"DATA", "L1", 256, true, "data\\levels\\l1.lvl"},
        {"DATA", "D9", 256, false, ""},
        {"DATA", "EMPTY", 256, true, ""},
        {"DATA", "TAIL", 256, true, "no line end"},  // no final line end: runs to the end of the text
        {"DATA", "LONG", 256, true, digits.substr(0, 255)},
        {"DATA", "LONG", 8, true, digits.substr(0, 7)},
        {"DATA", "LATER", 256, true, "found later"},  // a later section's key
        {"DATA", "EARLY", 256, false, ""},            // only under [DATA2], which is not [DATA]
        {"DATA2", "EARLY", 256, true, "before"},
        {"DATA2", "L1", 256, true, "data\\levels\\l1.lvl"},  // the key search runs on past [DATA]
        {"DATA", "L3", 256, true, "5"},                      // "L3=" ends "XL3="
        {"DATA", "L2", 256, true, "x"},                      // ";L2=x" is an entry like any other
        {"DATA", "D2", 256, false, ""},                      // "D2 = 700": the blank is part of the key
        {"DATA", "D2 ", 256, true, " 700"},
        {"DATA", "D3", 256, true, " 800"},
        {"LOWER", "CASE", 256, false, ""},  // names are case-sensitive
        {"lower", "CASE", 256, true, "lower"},
        {"DATA", "l1", 256, false, ""},
        {"NONE", "L1", 256, false, ""},
    };
    for (const Case& c : cases) {
        char out[300];
        memset(out, 'z', sizeof(out));
        EXPECT_EQ(ini.ReadIniString(c.section, c.key, out, c.outSize), c.found) << c.section << "/" << c.key;
        EXPECT_EQ(std::string(out), c.value) << c.section << "/" << c.key;
        // Everything past the value up to outSize is zero.
        for (int i = static_cast<int>(c.value.size()); i < c.outSize; ++i) ASSERT_EQ(out[i], 0);
    }
    // Too small a buffer: false, and out left alone.
    char out[2] = {'q', 'q'};
    EXPECT_FALSE(ini.ReadIniString("DATA", "L1", out, 1));
    EXPECT_EQ(out[0], 'q');
}

TEST_F(IniTest, IntQueries) {
    struct Case {
        const char* key;
        int defaultValue;
        int expected;
    } cases[] = {
        {"D1", 0, 600},  {"D9", 500, 500},          {"EMPTY", 7, 0},
        {"D3", 0, 800},  {"L1", 9, 0},              {"BIG", 500, INT_MAX},  // saturates
        {"SMALL", 0, INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.ReadIniInt("DATA", c.key, c.defaultValue), c.expected) << c.key;
}

TEST_F(IniTest, FailedLoadLeavesTheObjectEmpty) {
    TempFolder temp;
    WriteFile(temp.Path("empty.ini"), "");
    for (const std::string& path : {temp.Path("missing.ini"), temp.Path("empty.ini"), temp.path()}) {
        ASSERT_TRUE(ini.LoadIniFile(qortest::DataFile("system/levels.ini").c_str()));
        EXPECT_FALSE(ini.LoadIniFile(path.c_str())) << path;
        EXPECT_EQ(ini.text, nullptr);
        char out[8] = "zzzzzzz";
        EXPECT_FALSE(ini.ReadIniString("DATA", "L1", out, sizeof(out)));
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(ini.ReadIniInt("DATA", "D1", 500), 0);  // 0, not the default
    }
}

TEST(IniFileTest, LfOnlyValueRunsToTheNextCarriageReturn) {
    TempFolder temp;
    WriteFile(temp.Path("lf.ini"), "[DATA]\nL1=a\nD1=600\n");
    QorIniFile ini;
    ASSERT_TRUE(ini.LoadIniFile((temp.Path("lf.ini")).c_str()));
    char out[64];
    EXPECT_TRUE(ini.ReadIniString("DATA", "L1", out, sizeof(out)));
    EXPECT_STREQ(out, "a\nD1=600\n");
}

// A file whose length cannot be told is not loaded, never a huge allocation.
TEST(IniFileTest, PipeIsNotLoaded) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], "[DATA]\r\n", 8), 8);
    QorIniFile ini;
    EXPECT_FALSE(ini.LoadIniFile(("/proc/self/fd/" + std::to_string(pipeEnds[0])).c_str()));
    EXPECT_EQ(ini.text, nullptr);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// A file that holds fewer bytes than its length says (sysfs reports 4096):
// the text is the bytes read.
TEST(IniFileTest, ShortReadKeepsTheBytesRead) {
    const char* path = "/sys/devices/system/cpu/online";
    const std::string content = qortest::ReadText(path);
    if (content.empty()) GTEST_SKIP() << path << " is not readable here";
    QorIniFile ini;
    ASSERT_TRUE(ini.LoadIniFile(path));
    EXPECT_EQ(ini.size, static_cast<int32_t>(content.size()));
    EXPECT_EQ(std::string(ini.text, static_cast<size_t>(ini.size)), content);
}

}  // namespace
