// QorResource's result codes, and the list of archive handlers.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/system/Resource.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

using qortest::TempFolder;
using qortest::WriteFile;

namespace {

// The length counts the CR LF pairs as two bytes each, and the "length" step compares it with the
// position told at the end of the file. An edit to the fixture that changes its length has to
// change this number too.
constexpr int32_t kFixtureSize = 511;  // bytes of levels.ini

// The steps run in table order on one QorResource, and each starts from the state the one before
// left. After the seek to 5, the refused reads of 0 and -1 bytes leave the position at 5, reading
// 4 moves it to 9, and going 3 back gives 6.
TEST(QorResourceTest, CodesTable) {
    TempFolder temp;
    WriteFile(temp.Path("empty.bin"), "");
    const std::string file = qortest::DataFile("system/levels.ini");
    QorResource r;
    // Starts at -1, and the last step sets it so again: a tell that wrote nothing would then come
    // back as 255 after the cast, not as the 0 expected for the empty file.
    int32_t position = -1;
    // Zeroed before the read past the end, so the two bytes that arrive out of the 8 asked for are
    // followed by a terminator and compare as "nd".
    char buffer[16];
    // The stream from the first successful open, kept to show that the refused second open did not
    // replace it.
    FILE* opened = nullptr;

    // Result codes and plain checks share the code column: a check returns 0 when it holds and 1
    // when it does not.
    struct Step {
        const char* what;
        std::function<uint8_t()> call;
        uint8_t code;
    } steps[] = {
        {"seek while closed", [&] { return r.SeekInResource(0, 0); }, kResourceNotOpen},
        {"tell while closed", [&] { return r.TellResource(&position); }, kResourceNotOpen},
        {"read while closed", [&] { return r.ReadResource(buffer, 1); }, kResourceNotOpen},
        {"open in mode 999", [&] { return r.OpenResource(file.c_str(), 999); }, kResourceBadArgument},
        {"open a missing file", [&] { return r.OpenResource((temp.Path("missing")).c_str(), kResourceRead); },
         kResourceCannotOpen},
        {"still closed", [&] { return static_cast<uint8_t>(r.mode == 0 && r.file == nullptr ? 0 : 1); }, 0},
        {"open", [&] { uint8_t c = r.OpenResource(file.c_str(), kResourceRead); opened = r.file; return c; },
         kResourceOk},
        {"open again", [&] { return r.OpenResource(file.c_str(), kResourceRead); }, kResourceNotOpen},
        {"first stream kept", [&] { return static_cast<uint8_t>(r.file == opened ? 0 : 1); }, 0},
        {"seek to the end", [&] { return r.SeekInResource(2, 0); }, kResourceOk},
        {"tell the length", [&] { return r.TellResource(&position); }, kResourceOk},
        {"length", [&] { return static_cast<uint8_t>(position == kFixtureSize ? 0 : 1); }, 0},
        {"seek to 5", [&] { return r.SeekInResource(0, 5); }, kResourceOk},
        {"origin 3", [&] { return r.SeekInResource(3, 100); }, kResourceBadArgument},
        {"read 0", [&] { return r.ReadResource(buffer, 0); }, kResourceShortRead},
        {"read -1", [&] { return r.ReadResource(buffer, -1); }, kResourceShortRead},
        {"not moved", [&] { r.TellResource(&position); return static_cast<uint8_t>(position == 5 ? 0 : 1); }, 0},
        {"read 4", [&] { return r.ReadResource(buffer, 4); }, kResourceOk},
        {"seek 3 back from here", [&] { return r.SeekInResource(1, -3); }, kResourceOk},
        {"at 6", [&] { r.TellResource(&position); return static_cast<uint8_t>(position == 6 ? 0 : 1); }, 0},
        {"seek 2 back from the end", [&] { return r.SeekInResource(2, -2); }, kResourceOk},
        {"read past the end", [&] { memset(buffer, 0, sizeof(buffer)); return r.ReadResource(buffer, 8); },
         kResourceShortRead},
        {"bytes read kept", [&] { return static_cast<uint8_t>(std::string(buffer) == "nd" ? 0 : 1); }, 0},
        {"close, then read", [&] { r.CloseResource(); return r.ReadResource(buffer, 1); }, kResourceNotOpen},
        {"open the empty file", [&] { return r.OpenResource((temp.Path("empty.bin")).c_str(), kResourceRead); },
         kResourceOk},
        {"empty: seek to the end", [&] { return r.SeekInResource(2, 0); }, kResourceOk},
        {"empty: tell 0", [&] { position = -1; r.TellResource(&position); return static_cast<uint8_t>(position); },
         0},
    };
    // The lambdas run only here, not while the table is built. EXPECT lets the later steps run
    // after a failure, so the first one reported is the one to look at.
    for (const Step& step : steps) EXPECT_EQ(step.call(), step.code) << step.what;
}

TEST(QorResourceTest, DestructorClosesTheFile) {
    QorResource* r = new QorResource;
    ASSERT_EQ(r->OpenResource(qortest::DataFile("system/levels.ini").c_str(), kResourceRead), kResourceOk);
    // Taken before the delete, as r->file cannot be read afterwards.
    const int fd = fileno(r->file);
    ASSERT_NE(fcntl(fd, F_GETFD), -1);
    delete r;
    // F_GETFD fails on a closed descriptor. Nothing may open a file between the delete and this
    // check, because the freed number could be handed out again.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

// A pipe is refused at the open (it could block and cannot be told); a
// position beyond 32 bits is a failure that leaves the output alone, never
// a negative or cut size.
TEST(QorResourceTest, UntellablePositionIsAFailure) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[0]);
    QorResource piped;
    EXPECT_NE(piped.OpenResource(pipePath.c_str(), kResourceRead), kResourceOk);
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    TempFolder temp;
    const std::string huge = temp.Path("huge.bin");
    WriteFile(huge, "");
    // 3 GiB is 3221225472, above the int32_t maximum of 2147483647; cut to 32 bits it would read
    // as -1073741824. The LL keeps the shift itself from overflowing int.
    ASSERT_EQ(truncate(huge.c_str(), 3LL << 30), 0);  // a sparse 3 GiB file
    QorResource r;
    ASSERT_EQ(r.OpenResource(huge.c_str(), kResourceRead), kResourceOk);
    r.SeekInResource(2, 0);
    // A marker value, to show that the failed tell did not write to it.
    int32_t position = 1234;
    EXPECT_NE(r.TellResource(&position), kResourceOk);
    EXPECT_EQ(position, 1234);
}

// An archive handler in the list is asked before the file system.
TEST(QorResourceTest, HandlersAskedInOrder) {
    struct Handler : QorResource {
        uint8_t OpenInArchive(const char* name, QorResource* target) override {
            // Refusing a name hands the open on to the file system.
            if (strcmp(name, "inside.pak") != 0) return kResourceNotOpen;
            target->file = stream;
            // Marks the stream as borrowed, so closing the target leaves it open for its owner,
            // the test.
            target->shared = 1;
            target->mode = kResourceRead;
            // The member is bytes 3 to 7 of the fixture, which begins "[DATA2]" and CR: hence
            // "TA2]\r" below.
            target->start = 3;
            target->size = 5;
            return kResourceOk;
        }
        FILE* stream = nullptr;
    } handler;
    handler.stream = fopen(qortest::DataFile("system/levels.ini").c_str(), "rb");
    ASSERT_NE(handler.stream, nullptr);
    QorResourceHandlers.Append(&handler);
    {
        QorResource member;
        ASSERT_EQ(member.OpenResource("inside.pak", kResourceRead), kResourceOk);
        int32_t length = 0;
        member.SeekInResource(2, 0);
        EXPECT_EQ(member.TellResource(&length), kResourceOk);
        // The member's size, not the 511 bytes of the whole stream.
        EXPECT_EQ(length, 5);
        member.SeekInResource(0, 0);
        char text[6] = {};
        EXPECT_EQ(member.ReadResource(text, 5), kResourceOk);
        EXPECT_STREQ(text, "TA2]\r");
        // Within a member, the offset from the end counts back from the
        // member's last byte; from here it moves as in a plain file.
        member.SeekInResource(2, 2);
        EXPECT_EQ(member.TellResource(&length), kResourceOk);
        // 5 - 2 = 3. The offset is positive here, whereas the plain file in CodesTable takes -2 to
        // go two back from its end.
        EXPECT_EQ(length, 3);
        member.SeekInResource(1, -1);
        member.TellResource(&length);
        EXPECT_EQ(length, 2);
        QorResource plain;
        // The handler's own refusal is not what the caller sees: the name is then tried as a file,
        // and the code is that of a missing file.
        EXPECT_EQ(plain.OpenResource("inside.other", kResourceRead), kResourceCannotOpen);
    }
    QorResourceHandlers.Unlink(&handler);
    EXPECT_EQ(QorResourceHandlers.count, 0);
    EXPECT_EQ(QorResourceHandlers.First(), nullptr);
    // The shared stream stayed open when the member closed.
    EXPECT_EQ(fclose(handler.stream), 0);
}

}  // namespace
