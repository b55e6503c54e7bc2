// The start dialog on the virtual host: the settings files read before and
// written after it, its procedure driven by scripted clicks and keys, its
// placement, the dialog that cannot be made, and its drawn picture.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/StartDialog.h"
#include "game/RunState.h"
#include "platform/core/resources.h"
#include "platform/core/windows.h"
#include "platform/host/host.h"
#include "platform/host/virtual/dialog_control.h"
#include "platform/host/virtual/virtual.h"
#include "platform/imaging/imaging.h"
#include "platform/input/keyboard.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

using qortest::Bytes;

// The colour of the fixture bitmap's pixel (x, y), top row 0.
uint32_t BitmapColour(int x, int y) {
    return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y * 2) << 8) | 0x40;
}

// A 131 x 120 24-bit BMP made with the imaging kit's saver.
Bytes MakeBitmapFile(const qortest::TempFolder& folder) {
    const int w = 131, h = 120;
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = BitmapColour(x, y);
            uint8_t* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
            p[3] = 255;
        }
    CxImage image(CXIMAGE_FORMAT_BMP);
    EXPECT_TRUE(ImageFromPixels(&image, bgra.data(), w, h, 32, w * 4, true));
    std::string path = folder.Path("bitmap100.bmp");
    EXPECT_TRUE(SaveImage(&image, qortest::WindowsForm(path).c_str(), CXIMAGE_FORMAT_BMP));
    return qortest::ReadBytes(path);
}

class StartDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        folder_.Write("data/help/index.html", std::string("<html></html>"));
        bitmap_ = MakeBitmapFile(folder_);
        resources_[0] = ProgramResource{100, RT_BITMAP, bitmap_.data(), static_cast<unsigned>(bitmap_.size())};
        SetProgramResources(resources_, 1);
    }
    void TearDown() override {
        SetProgramResources(nullptr, 0);
        virt::SetExecutablePath("");
    }

    // A freshly started program living in the temporary folder.
    void Fresh() {
        virt::Reset();
        ResetRunState();
        virt::SetExecutablePath(folder_.Path("tarvok"));
    }

    // Writes a settings file, or removes it for a null content.
    void SetFile(const char* name, const Bytes* content) {
        std::string path = folder_.Path(std::string("data/") + name);
        unlink(path.c_str());
        if (content) qortest::WriteFile(path, *content);
    }
    Bytes File(const char* name) { return qortest::ReadBytes(folder_.Path(std::string("data/") + name)); }

    const virt::DialogRun& LastRun() {
        EXPECT_FALSE(virt::DialogRuns().empty());
        return virt::DialogRuns().back();
    }

    qortest::TempFolder folder_;
    Bytes bitmap_;
    ProgramResource resources_[1];
};

// The same content in both files, or none; then the dialog with the script.
// Each file holds exactly one byte afterwards.
struct SettingsCase {
    const char* name;
    bool present;
    Bytes content;
    // The boxes as the procedure set them up.
    bool fullScreenChecked, gamepadChecked;
    // The bytes written after Play with both boxes toggled, and after Quit
    // or the close button (the values read, unchanged).
    uint8_t playWindowed, playGamepad, keptWindowed, keptGamepad;
};

const SettingsCase kSettingsCases[] = {
    {"absent", false, {}, false, false, 0, 1, 1, 0},
    {"zero", true, {0}, true, false, 1, 1, 0, 0},
    {"one", true, {1}, false, true, 0, 0, 1, 1},
    {"two", true, {2}, false, false, 0, 1, 2, 2},
    {"empty", true, {}, false, false, 0, 1, 1, 0},
    {"longer", true, {0, 7, 9}, true, false, 1, 1, 0, 0},
};

enum class Ending { PlayToggled, QuitToggled, CloseToggled };

TEST_F(StartDialogTest, SettingsFilesAcrossPlayQuitAndClose) {
    for (const SettingsCase& c : kSettingsCases) {
        for (Ending ending : {Ending::PlayToggled, Ending::QuitToggled, Ending::CloseToggled}) {
            SCOPED_TRACE(std::string(c.name) + " ending " + std::to_string(static_cast<int>(ending)));
            Fresh();
            SetFile("fullscreen.stt", c.present ? &c.content : nullptr);
            SetFile("gamepad.stt", c.present ? &c.content : nullptr);
            std::vector<virt::DialogStep> script = {virt::ClickOn(FullScreenCheckBox), virt::ClickOn(GamepadCheckBox)};
            if (ending == Ending::PlayToggled) script.push_back(virt::ClickOn(PlayButton));
            if (ending == Ending::QuitToggled) script.push_back(virt::ClickOn(QuitButton));
            if (ending == Ending::CloseToggled) script.push_back(virt::CloseDialog());
            virt::SetDialogScript(script);

            bool play = RunStartDialog();

            const virt::DialogRun& run = LastRun();
            ASSERT_EQ(run.checks.size(), 2u + c.fullScreenChecked + c.gamepadChecked);
            size_t first = 0;
            if (c.fullScreenChecked) {
                EXPECT_EQ(run.checks[first++], std::make_pair(FullScreenCheckBox, 1));
            }
            if (c.gamepadChecked) {
                EXPECT_EQ(run.checks[first++], std::make_pair(GamepadCheckBox, 1));
            }
            EXPECT_EQ(run.checks[first], std::make_pair(FullScreenCheckBox, c.fullScreenChecked ? 0 : 1));
            bool played = ending == Ending::PlayToggled;
            EXPECT_EQ(play, played);
            EXPECT_EQ(run.result, played ? 1 : 0);
            uint8_t windowed = played ? c.playWindowed : c.keptWindowed;
            uint8_t gamepad = played ? c.playGamepad : c.keptGamepad;
            EXPECT_EQ(Windowed, windowed);
            EXPECT_EQ(UseGamepad, gamepad);
            EXPECT_EQ(File("fullscreen.stt"), Bytes{windowed});
            EXPECT_EQ(File("gamepad.stt"), Bytes{gamepad});
        }
    }
}

TEST_F(StartDialogTest, HelpAndEscapeKeepTheDialogOpen) {
    virt::SetDialogScript({virt::ClickOn(HelpButton), virt::TypeKey(VK_ESCAPE), virt::ClickOn(HelpButton),
                           virt::ClickOn(HelpButton), virt::ClickOn(QuitButton)});
    EXPECT_FALSE(RunStartDialog());
    std::vector<std::string> shell = virt::ShellCalls();
    ASSERT_EQ(shell.size(), 3u);
    for (const std::string& path : shell) EXPECT_EQ(path, folder_.Path("data/help/index.html"));
    std::vector<std::pair<int, int>> commands = {
        {HelpButton, BN_CLICKED}, {IDCANCEL, BN_CLICKED}, {HelpButton, BN_CLICKED}, {HelpButton, BN_CLICKED},
        {QuitButton, BN_CLICKED}};
    EXPECT_EQ(LastRun().commands, commands);
}

// The keyboard: focus starts on the first tab stop ("Play Full Screen"),
// Tab and Shift+Tab go round the tab stops, Space clicks the focused control
// and Return the focused push button, else Play.
TEST_F(StartDialogTest, KeyboardFocusSpaceAndReturn) {
    struct Case {
        const char* name;
        std::vector<virt::DialogStep> script;
        bool play;
        uint8_t windowed, gamepad;
        size_t helpCalls;
    };
    const Case cases[] = {
        {"space on both boxes, return on a box plays",
         {virt::TypeKey(VK_SPACE), virt::TypeKey(VK_TAB), virt::TypeKey(VK_SPACE), virt::TypeKey(VK_RETURN)},
         true, 0, 1, 0},
        {"return on the focused quit button",
         {virt::TypeKey(VK_TAB), virt::TypeKey(VK_TAB), virt::TypeKey(VK_TAB), virt::TypeKey(VK_RETURN)},
         false, 1, 0, 0},
        {"shift+tab wraps to help; space on play",
         {virt::TypeShiftKey(VK_TAB), virt::TypeKey(VK_SPACE), virt::TypeShiftKey(VK_TAB),
          virt::TypeShiftKey(VK_TAB), virt::TypeKey(VK_SPACE)},
         true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SetFile("fullscreen.stt", nullptr);
        SetFile("gamepad.stt", nullptr);
        virt::SetDialogScript(c.script);
        EXPECT_EQ(RunStartDialog(), c.play);
        EXPECT_EQ(Windowed, c.windowed);
        EXPECT_EQ(UseGamepad, c.gamepad);
        EXPECT_EQ(virt::ShellCalls().size(), c.helpCalls);
    }
}

// A click counts only when the button is pressed and released over the same
// control; where the two check boxes overlap, the first one takes it.
TEST_F(StartDialogTest, MousePressAndReleaseInsideOneControl) {
    virt::SetDialogScript({
        virt::PressOn(PlayButton), virt::ReleaseOn(QuitButton),  // nothing
        virt::PressOn(QuitButton), virt::ReleaseAt(2, 2),        // nothing
        virt::ClickAt(200, 159),                                 // both boxes cover this row
        virt::ClickOn(PlayButton),
    });
    EXPECT_TRUE(RunStartDialog());
    const virt::DialogRun& run = LastRun();
    std::vector<std::pair<int, int>> commands = {{FullScreenCheckBox, BN_CLICKED}, {PlayButton, BN_CLICKED}};
    EXPECT_EQ(run.commands, commands);
    EXPECT_EQ(Windowed, 0);
    EXPECT_EQ(UseGamepad, 0);
}

// WM_INITDIALOG centres 240 x (caption + 95) dialog units, converted to
// pixels, on the screen (halves truncated) and makes the window 60 pixels
// taller.
TEST_F(StartDialogTest, InitDialogPlacesTheWindow) {
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{1280, 1024}, Screen{801, 601}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Fresh();
        platform::SetStartingDesktop(screen.width, screen.height);
        int caption = GetSystemMetrics(SM_CYCAPTION);
        int h = ((caption + 95) * 13 + 4) / 8;
        EXPECT_TRUE(RunStartDialog());
        const virt::DialogRun& run = LastRun();
        EXPECT_EQ(run.caption, "Welcome to Tarvok !");
        EXPECT_TRUE(run.shown);
        EXPECT_EQ(run.width, 360);
        EXPECT_EQ(run.height, h + 60);
        EXPECT_EQ(run.x, (screen.width - 360) / 2);
        EXPECT_EQ(run.y, (screen.height - h) / 2);
    }
    EXPECT_EQ((801 - 360) / 2, 220);  // the truncated half of the odd width
}

TEST_F(StartDialogTest, ADialogThatCannotBeMadeCountsAsPlay) {
    for (const char* failing : {"DialogBoxParam", "CreateWindow", "CreateNativeWindow"}) {
        SCOPED_TRACE(failing);
        Fresh();
        Bytes two{2};
        SetFile("fullscreen.stt", &two);
        SetFile("gamepad.stt", nullptr);
        virt::FailCall(failing);
        EXPECT_TRUE(RunStartDialog());
        EXPECT_TRUE(virt::DialogRuns().empty());
        EXPECT_EQ(File("fullscreen.stt"), Bytes{2});
        EXPECT_EQ(File("gamepad.stt"), Bytes{0});
    }
    EXPECT_EQ(DialogBoxParamA(nullptr, "NOSUCHDIALOG", nullptr, StartDialogProc, 0), -1);
}

// The drawn dialog, written as a PNG beside the test program for a person
// to look at, and read back: the bitmap inside its sunken edge, the tick of
// the checked box, the heavy frame of Play, text on the buttons.
TEST_F(StartDialogTest, DrawnDialogAsPng) {
    char exe[4096] = "";
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string dir(exe, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));
    std::string png = dir + "/start_dialog.png";
    unlink(png.c_str());
    virt::SetDialogScript({virt::TypeKey(VK_SPACE), virt::SavePicture(png), virt::ClickOn(QuitButton)});
    EXPECT_FALSE(RunStartDialog());

    Bytes file = qortest::ReadBytes(png);
    ASSERT_FALSE(file.empty());
    std::unique_ptr<CxImage> image(DecodeImage(file.data(), static_cast<uint32_t>(file.size()), CXIMAGE_FORMAT_PNG));
    ASSERT_EQ(image->width, 360u);
    auto at = [&](int x, int y) {
        RGBQUAD p = ImagePixel(image.get(), x, static_cast<int>(image->height) - 1 - y, false);
        return (static_cast<uint32_t>(p.rgbRed) << 16) | (static_cast<uint32_t>(p.rgbGreen) << 8) | p.rgbBlue;
    };
    // The bitmap at (15, 16) with a one-pixel edge.
    EXPECT_EQ(at(16, 17), BitmapColour(0, 0));
    EXPECT_EQ(at(16 + 130, 17 + 119), BitmapColour(130, 119));
    EXPECT_EQ(at(15, 16), 0x808080u);
    // "Play Full Screen" at (180, 137) 150 x 24: its box checked by Space.
    int boxTop = 137 + (24 - 13) / 2;
    int dark = 0;
    for (int y = boxTop + 2; y < boxTop + 11; ++y)
        for (int x = 182; x < 191; ++x) dark += at(x, y) == 0;
    EXPECT_GE(dark, 15);
    // Play (270, 187) 75 x 26 has the heavy frame; Help (8, 187) has not.
    EXPECT_EQ(at(270, 187), 0u);
    EXPECT_EQ(at(8, 187), 0xFFFFFFu);
    // Text on Play: dark pixels in the middle of the face.
    int text = 0;
    for (int y = 192; y < 208; ++y)
        for (int x = 290; x < 325; ++x) text += (at(x, y) & 0xFF) < 0x60;
    EXPECT_GT(text, 10);
    // The picture the run recorded is the one written.
    const virt::DialogRun& run = LastRun();
    EXPECT_EQ(run.pictureWidth, 360);
    EXPECT_EQ(run.picture[static_cast<size_t>(17) * 360 + 16], BitmapColour(0, 0));
}

// The bitmap resource as a BMP file or as a packed DIB (no file header);
// without the table, or with a damaged bitmap, the dialog works and draws
// no picture.
TEST_F(StartDialogTest, BitmapResourceForms) {
    struct Case {
        const char* name;
        size_t skip, size;  // the part of the BMP file given; size 0: no table
        bool drawn;
    };
    const Case cases[] = {
        {"file", 0, bitmap_.size(), true},
        {"packed DIB", 14, bitmap_.size() - 14, true},
        {"no table", 0, 0, false},
        {"truncated", 0, 100, false},
        {"header only", 0, 54, false},
        {"three bytes", 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ProgramResource table[1] = {{100, RT_BITMAP, bitmap_.data() + c.skip, static_cast<unsigned>(c.size)}};
        SetProgramResources(c.size ? table : nullptr, 1);
        virt::SetDialogScript({virt::ClickOn(PlayButton)});
        EXPECT_TRUE(RunStartDialog());
        const virt::DialogRun& run = LastRun();
        ASSERT_EQ(run.pictureWidth, 360);
        auto at = [&](int x, int y) { return run.picture[static_cast<size_t>(y) * 360 + x]; };
        EXPECT_EQ(at(16, 17), c.drawn ? BitmapColour(0, 0) : 0xD4D0C8u);
        EXPECT_EQ(at(146, 136), c.drawn ? BitmapColour(130, 119) : 0xD4D0C8u);
    }
}

}  // namespace
