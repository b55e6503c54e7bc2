// Program folder, MakeFullPath, the module name and the file boundary.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <string>

#include "engine/system/Paths.h"
#include "platform/core/windows.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

using qortest::TempFolder;
using qortest::WindowsForm;
using qortest::WriteFile;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { virt::Reset(); }
    void TearDown() override {
        virt::SetExecutablePath("");
        SetProgramFolderForTesting("");
    }
};

TEST_F(PathsTest, MakeFullPathWithWindowsFolder) {
    SetProgramFolderForTesting("C:\\Games\\X");
    const std::string folder = "C:\\Games\\X\\";
    const std::string longName(300, 'a');
    struct Case {
        std::string path, expected;
    } cases[] = {
        {"data\\gfx\\mouse.tga", folder + "data\\gfx\\mouse.tga"},
        {"/data/levels/a.lvl", folder + "data\\levels\\a.lvl"},  // one leading separator skipped
        {"c:/maps/a.lvl", "c:\\maps\\a.lvl"},                     // a drive path kept, slashes turned
        {"\\c:\\maps\\a.lvl", "c:\\maps\\a.lvl"},
        {"\\\\share\\a", folder + "\\share\\a"},  // only the first of two backslashes goes
        {":data\\a", folder + "data\\a"},
        {"", folder},
        {longName, folder + longName},  // far beyond 259 characters, never cut
        {"d:" + longName, "d:" + longName},
        // Longer than the system's limit: no path at all, never a cut one.
        {std::string(kMaxPath - folder.size() - 1, 'b'), folder + std::string(kMaxPath - folder.size() - 1, 'b')},
        {std::string(kMaxPath - folder.size(), 'b'), ""},
        {"d:" + std::string(kMaxPath, 'b'), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeFullPath(c.path.c_str()), c.expected) << "path " << c.path;

    // One shared buffer: the second call overwrites the first result.
    char* first = MakeFullPath("a");
    char* second = MakeFullPath("b");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "C:\\Games\\X\\b");
}

// While the folder is empty, MakeFullPath reads it first; every
// InitProgramFolder reads the module name again.
TEST_F(PathsTest, FolderFromTheModuleName) {
    SetProgramFolderForTesting("");
    virt::SetExecutablePath("/opt/games/tarvok");
    EXPECT_STREQ(MakeFullPath("data/a.ini"), "Z:\\opt\\games\\data\\a.ini");
    EXPECT_STREQ(ProgramFolder(), "Z:\\opt\\games");

    virt::SetExecutablePath("/tarvok");  // at the root: only the drive is left
    InitProgramFolder();
    EXPECT_STREQ(ProgramFolder(), "Z:");
    char host[32];
    ASSERT_TRUE(WindowsPathToHost(MakeFullPath("data\\a.ini"), host, sizeof(host)));
    EXPECT_STREQ(host, "/data/a.ini");
}

TEST_F(PathsTest, AModuleNameTooLongForAFolderGivesNoPath) {
    // Exactly the limit in Windows form ("Z:" in front): it does not fit.
    virt::SetExecutablePath("/" + std::string(kMaxPath - 3, 'a'));
    InitProgramFolder();
    EXPECT_STREQ(ProgramFolder(), "");
    EXPECT_STREQ(MakeFullPath("data\\a.ini"), "");
    EXPECT_STREQ(MakeFullPath("c:\\a.ini"), "c:\\a.ini");
    virt::SetExecutablePath("/" + std::string(kMaxPath - 4, 'a'));
    InitProgramFolder();
    EXPECT_STREQ(ProgramFolder(), "Z:");
}

TEST_F(PathsTest, AnExclusiveCreateOpensNoNameThatIsTaken) {
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    WriteFile(temp.Path("target"), "kept");
    WriteFile(temp.Path("file"), "kept");
    std::filesystem::create_directory(temp.Path("folder"));
    std::filesystem::create_symlink(temp.Path("target"), temp.Path("link"));
    std::filesystem::create_symlink(temp.Path("nowhere"), temp.Path("dangling"));
    for (const char* name : {"file", "folder", "link", "dangling", "FILE"}) {
        errno = 0;
        EXPECT_EQ(PlatformFopen(WindowsForm(temp.Path(name)).c_str(), "w+bx"), nullptr) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(qortest::ReadBytes(temp.Path("target")).size(), 4u);
    EXPECT_EQ(qortest::ReadBytes(temp.Path("file")).size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(temp.Path("nowhere")));
    FILE* made = PlatformFopen(WindowsForm(temp.Path("new")).c_str(), "w+bx");
    ASSERT_NE(made, nullptr);
    fclose(made);

    // "l" opens a file but never through a link.
    FILE* file = PlatformFopen(WindowsForm(temp.Path("file")).c_str(), "r+bl");
    ASSERT_NE(file, nullptr);
    fclose(file);
    errno = 0;
    EXPECT_EQ(PlatformFopen(WindowsForm(temp.Path("link")).c_str(), "r+bl"), nullptr);
    EXPECT_EQ(errno, ELOOP);
    // And the forced failure the tests use for a folder that takes no file.
    virt::FailCall("PlatformFopen.Exclusive");
    EXPECT_EQ(PlatformFopen(WindowsForm(temp.Path("other")).c_str(), "w+bx"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(temp.Path("other")));
}

TEST_F(PathsTest, WindowsPathToHostTable) {
    struct Case {
        const char* windows;
        const char* host;
    } cases[] = {
        {"Z:\\home\\u\\tarvok", "/home/u/tarvok"}, {"c:\\maps\\a.lvl", "/maps/a.lvl"},
        {"data\\levels\\a.ini", "data/levels/a.ini"}, {"\\data", "/data"},
        {"Z:", "/"}, {"Q:rel\\a", "/rel/a"}, {"/already/linux", "/already/linux"},
    };
    char out[64];
    for (const Case& c : cases) {
        ASSERT_TRUE(WindowsPathToHost(c.windows, out, sizeof(out))) << c.windows;
        EXPECT_STREQ(out, c.host) << c.windows;
    }
    char small[4];
    EXPECT_FALSE(WindowsPathToHost("Z:\\home", small, sizeof(small)));
}

TEST_F(PathsTest, ModuleFileNameInWindowsForm) {
    virt::SetExecutablePath("/opt/games/tarvok");
    char name[kMaxPath];
    EXPECT_EQ(GetModuleFileNameA(nullptr, name, sizeof(name)), 19u);
    EXPECT_STREQ(name, "Z:\\opt\\games\\tarvok");

    // A name that does not fit is cut to size - 1 characters and terminated;
    // the result is the size and the error says the buffer is too small.
    SetLastError(0);
    char small[6];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), 6u);
    EXPECT_STREQ(small, "Z:\\op");
    EXPECT_EQ(GetLastError(), 122u);
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST_F(PathsTest, LinuxFolderThroughModuleNameAndPlatformFopen) {
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    WriteFile(temp.Path("bin/Data/Levels/levels.ini"), "[DATA]\r\n");
    virt::SetExecutablePath(temp.Path("bin/tarvok"));
    InitProgramFolder();
    EXPECT_EQ(std::string(ProgramFolder()), WindowsForm(temp.Path("bin")));

    // A backslash path whose case differs from the files on disk.
    FILE* file = PlatformFopen(MakeFullPath("data\\levels\\LEVELS.INI"), "rt");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    EXPECT_EQ(fread(text, 1, sizeof(text), file), 8u);
    EXPECT_STREQ(text, "[DATA]\r\n");  // "t" changes nothing on Linux
    fclose(file);

    // Only a regular file opens: a folder is refused as Windows refuses it,
    // and a named pipe with no writer at once instead of blocking for ever.
    ASSERT_EQ(mkfifo(temp.Path("bin/Data/Levels/pipe.ini").c_str(), 0600), 0);
    for (const char* name : {"data\\levels", "data\\levels\\pipe.ini"}) {
        for (const char* how : {"rb", "r+b", "wb", "ab"}) {
            SCOPED_TRACE(testing::Message() << name << " " << how);
            errno = 0;
            EXPECT_EQ(PlatformFopen(MakeFullPath(name), how), nullptr);
            EXPECT_TRUE(errno == EACCES || errno == ENXIO || errno == EISDIR) << errno;
        }
    }
    EXPECT_EQ(PlatformFopen(MakeFullPath("data\\levels\\missing.ini"), "rb"), nullptr);
    EXPECT_EQ(PlatformFopen(MakeFullPath("data\\levels\\levels.ini"), "q"), nullptr);

    // A new file goes into the folder that exists in another case; "w"
    // empties an old one, "a" adds to it, "r+" writes over its start.
    file = PlatformFopen(MakeFullPath("DATA\\new.raw"), "wb");
    ASSERT_NE(file, nullptr);
    fputs("abcdef", file);
    fclose(file);
    EXPECT_EQ(qortest::ReadText(temp.Path("bin/Data/new.raw")), "abcdef");
    struct Case {
        const char* mode;
        const char* text;
        const char* after;
    } cases[] = {{"ab", "gh", "abcdefgh"}, {"r+b", "XY", "XYcdefgh"}, {"wb", "new", "new"}, {"a+", "!", "new!"}};
    for (const Case& c : cases) {
        file = PlatformFopen(MakeFullPath("data\\NEW.RAW"), c.mode);
        ASSERT_NE(file, nullptr) << c.mode;
        fputs(c.text, file);
        fclose(file);
        EXPECT_EQ(qortest::ReadText(temp.Path("bin/Data/new.raw")), c.after) << c.mode;
    }
}

}  // namespace
