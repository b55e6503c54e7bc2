// The millisecond clock, rand, the message box, the shell and the log.

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/system/Log.h"
#include "engine/system/SystemServices.h"
#include "engine/system/Timer.h"
#include "platform/core/windows.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

using qortest::TempFolder;
using qortest::WindowsForm;
using qortest::WriteFile;

namespace {

// Drives the timer, random numbers, message box, shell launcher and log through their public calls
// and compares the results with what the virtual host reports or records. The fixture resets that
// host before each of its tests, because several of them expect an exact number of recorded boxes
// or shell calls. Virtual time is moved with virt::Advance, while the one wait for a worker thread
// runs on real time. The log test uses no fixture and works with real files in a temporary folder.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { virt::Reset(); }
};

// counter x 1000 / frequency, exactly, low 32 bits.
uint32_t ExactMilliseconds() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // Multiplying first keeps the fraction that dividing first would lose: 15,000 ticks at 10 MHz
    // give 15,000,000 / 10,000,000 = 1 ms, not 0. The 128-bit type leaves room for that product.
    return static_cast<uint32_t>(static_cast<unsigned __int128>(counter.QuadPart) * 1000u /
                                 static_cast<unsigned __int128>(frequency.QuadPart));
}

TEST_F(ServicesTest, MillisecondsOfAHugeCounterDoNotOverflow) {
    InitTimer();
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // Far enough that counter x 1000 no longer fits in 64 bits.
    const unsigned __int128 ticks = (static_cast<unsigned __int128>(1) << 64) / 1000u * 2u;
    // At 10 MHz this is about 3.69e18 ns, which fits the 64-bit argument of Advance. At 2 MHz or
    // less it comes to about 2^64 or more, and the test is skipped.
    const unsigned __int128 ns = ticks * 1000000000u / static_cast<uint64_t>(frequency.QuadPart);
    if (ns >> 64) GTEST_SKIP() << "the virtual clock cannot go that far";
    virt::Advance(static_cast<uint64_t>(ns));

    const uint32_t before = ExactMilliseconds();
    const uint32_t ms = GetMilliseconds();
    const uint32_t after = ExactMilliseconds();
    // Both distances are taken from before, modulo 2^32, so the bracket also holds across a wrap:
    // before 0xFFFFFFFF, ms 0 and after 1 compare as 1 <= 2.
    EXPECT_LE(static_cast<uint32_t>(ms - before), static_cast<uint32_t>(after - before));

    // One second later the reading has moved on by 1000 (modulo 2^32).
    virt::Advance(1000000000u);
    EXPECT_NEAR(static_cast<double>(static_cast<uint32_t>(GetMilliseconds() - ms)), 1000.0, 1.0);
}

TEST_F(ServicesTest, WithoutCounterTheClockIsTimeGetTime) {
    // The failure has to be armed before InitTimer, so that the set-up meets it.
    virt::FailCall("QueryPerformanceFrequency");
    InitTimer();
    virt::Advance(5000000000u);
    const uint32_t ms = GetMilliseconds();
    const uint32_t reference = timeGetTime();
    // The reference is read second, so it may be one millisecond ahead. If it were behind, the
    // unsigned difference would become huge and fail.
    EXPECT_LE(static_cast<uint32_t>(reference - ms), 1u);
    EXPECT_GE(ms, 5000u);
    InitTimer();
}

TEST_F(ServicesTest, RandAfterSrand) {
    srand(1);
    EXPECT_EQ(rand(), 16838);
    EXPECT_EQ(rand(), 5758);
    EXPECT_EQ(rand(), 10113);
    // Seeding again must restart the sequence, not continue it.
    srand(1);
    EXPECT_EQ(rand(), 16838);
}

TEST_F(ServicesTest, ShowMessageRecordsTheBox) {
    EXPECT_EQ(ShowMessage("error", "could not load the level"), IDOK);
    ASSERT_EQ(virt::MessageBoxes().size(), 1u);
    EXPECT_EQ(virt::MessageBoxes()[0].caption, "error");
    EXPECT_EQ(virt::MessageBoxes()[0].text, "could not load the level");
}

TEST_F(ServicesTest, ShellOpenTable) {
    TempFolder temp;
    WriteFile(temp.Path("Help/index.html"), "<html></html>");
    // The spelling differs from the file on disk in both folder and name, so the lookup must
    // ignore case and hand over the real path.
    const std::string page = WindowsForm(temp.Path("help\\INDEX.HTML"));
    struct Case {
        const char* operation;
        std::string target;
        bool opened;
        std::string handed;
    } cases[] = {
        {"open", page, true, temp.Path("Help/index.html")},  // resolved whatever the case
        {"open", "https://example.org/x", true, "https://example.org/x"},
        {"open", WindowsForm(temp.Path("missing.html")), false, ""},
        {"print", page, false, ""},
    };
    for (const Case& c : cases) {
        // Recorded calls pile up over the cases, so each case is judged by the growth of the list.
        const size_t calls = virt::ShellCalls().size();
        const uintptr_t result = reinterpret_cast<uintptr_t>(
            ShellExecuteA(nullptr, c.operation, c.target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecute reports success with a value above 32.
        EXPECT_EQ(result > 32, c.opened) << c.target;
        ASSERT_EQ(virt::ShellCalls().size(), calls + (c.opened ? 1 : 0)) << c.target;
        if (c.opened) {
            EXPECT_EQ(virt::ShellCalls().back(), c.handed);
        }
    }
}

TEST_F(ServicesTest, OpenWithShellHandsTheCutTargetToAThread) {
    const std::string address = "https://example.org/" + std::string(3000, 'a');
    uint64_t before = virt::Now();
    OpenWithShell(address.c_str(), true);
    EXPECT_GE(virt::Now() - before, 100000000u);  // its fixed wait of 100 ms
    // Polls for up to 500 x 10 ms of real time, since the worker thread runs on its own schedule.
    for (int i = 0; i < 500 && virt::ShellCalls().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(virt::ShellCalls().size(), 1u);
    // The address has 20 + 3000 characters; the first 2046 arrive, that is the prefix and 2026
    // letters.
    EXPECT_EQ(virt::ShellCalls()[0], address.substr(0, 2046));

    // No thread: the request is freed, nothing is opened, the wait is kept.
    virt::FailCall("_beginthread");
    before = virt::Now();
    OpenWithShell("https://example.org/", false);
    EXPECT_GE(virt::Now() - before, 100000000u);
    EXPECT_EQ(virt::ShellCalls().size(), 1u);
}

TEST(LogTest, EngineLogOpensNoFileAndModeOneOpensFour) {
    EXPECT_EQ(EngineLog.mode, 2);
    EXPECT_EQ(EngineLog.errors.stream, nullptr);
    EXPECT_EQ(EngineLog.information.enabled, 0);
    EXPECT_EQ(EngineLog.debug.enabled, 1);

    TempFolder temp;
    char* previous = getcwd(nullptr, 0);
    // The working folder belongs to the whole process, so it is switched only for this log and put
    // back before the test ends.
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    {
        // The inner block destroys the log before its files are looked for.
        QorLog log(1);
        EXPECT_NE(log.fatalErrors.stream, nullptr);
    }
    for (const char* name : {"infos.log", "errors.log", "fatals.log", "debug.log"})
        EXPECT_TRUE(std::filesystem::exists(temp.Path(name))) << name;
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
}

}  // namespace
