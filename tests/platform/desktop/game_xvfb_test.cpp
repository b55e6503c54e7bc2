// The real program in a real window: the built executable (the desktop
// host) in a program folder of its own whose data folder links to the
// generated one, driven from outside by xdotool as a person would: the start
// dialog, the title, the way screen, play, the pause, the game-over screen,
// the title again and Quit. At each step the window is read back from the X
// server, checked against the generated pictures where the game draws them
// opaque, and kept as a PNG beside the test program. A second run ends with
// SIGTERM in the middle of play.
//
// The executable is QOR_TARVOK when set, else the tarvok beside this test
// program, with its data folder beside it.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/imaging/imaging.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Folder(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string ThisProgram() {
    char exe[4096] = "";
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
}

// xdotool with its arguments (under a time-out); its exit status and output.
int Xdotool(const std::string& args, std::string* out = nullptr) {
    FILE* pipe = popen(("timeout 10 xdotool " + args).c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first visible window whose name matches; 0 when none came in time.
// It is taken once the same one is found twice in a row, 400 ms
// apart: the renderer that presents a window's first frame may need another
// kind of window, and SDL then puts a new one (of the same name) in place
// of the first.
unsigned long FindWindow(const std::string& name, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    unsigned long last = 0;
    while (Clock::now() < end) {
        std::string out;
        unsigned long id = 0;
        if (Xdotool("search --onlyvisible --name '" + name + "'", &out) == 0 && !out.empty())
            id = std::strtoul(out.c_str(), nullptr, 10);
        if (id != 0 && id == last) return id;
        last = id;
        Pause(id != 0 ? 400 : 100);
    }
    return 0;
}

// A picture as 0x00RRGGBB with its alpha, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> alpha;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    uint8_t AlphaAt(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A generated picture read through the imaging kit.
Picture Load(const std::string& path, uint32_t format) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CxImage* image = DecodeImage(bytes.data(), static_cast<uint32_t>(bytes.size()), format);
    p.width = static_cast<int>(image->GetWidth());
    p.height = static_cast<int>(image->GetHeight());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const RGBQUAD q = ImagePixel(image, x, p.height - 1 - y, true);
            p.rgb.push_back(static_cast<uint32_t>(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue);
            p.alpha.push_back(q.rgbReserved);
        }
    delete image;
    return p;
}

// A window that has just gone gives an empty grab, not the end of the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The window's contents as the X server holds them.
Picture Grab(unsigned long window) {
    Picture p;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return p;
    XSetErrorHandler(&IgnoreXError);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window, &a)) {
        if (XImage* image = XGetImage(d, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap)) {
            p.width = a.width;
            p.height = a.height;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) p.rgb.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
            p.alpha.assign(p.rgb.size(), 255);
            XDestroyImage(image);
        }
    }
    XCloseDisplay(d);
    return p;
}

void SavePng(const Picture& p, const std::string& path) {
    std::vector<uint8_t> bgra;
    for (uint32_t c : p.rgb) bgra.insert(bgra.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 255});
    CxImage image(CXIMAGE_FORMAT_PNG);
    if (!bgra.empty() && ImageFromPixels(&image, bgra.data(), p.width, p.height, 32, p.width * 4, true))
        SaveImage(&image, path.c_str(), CXIMAGE_FORMAT_PNG);
}

// Two colours alike after the game's 16-bit frames (5, 6, 5 bits), within
// a further margin.
bool Near(uint32_t a, uint32_t b, int margin = 0) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12 + margin) return false;
    return true;
}

// The share of the picture's nearly opaque pixels (alpha 220 or more, each
// allowed what shows through it), every step-th in both directions within
// [x1, x2) x [y1, y2) of the picture, that the screen shows at the
// picture's place (ox, oy).
double Matching(const Picture& screen, const Picture& picture, int ox, int oy, int x1, int y1, int x2, int y2,
                int step = 7) {
    int seen = 0, same = 0;
    for (int y = y1; y < y2; y += step)
        for (int x = x1; x < x2; x += step) {
            if (!picture.Inside(x, y) || !screen.Inside(x + ox, y + oy) || picture.AlphaAt(x, y) < 220) continue;
            ++seen;
            same += Near(screen.At(x + ox, y + oy), picture.At(x, y), 255 - picture.AlphaAt(x, y));
        }
    return seen >= 20 ? double(same) / seen : 0.0;
}

int CountNear(const Picture& screen, int x1, int y1, int x2, int y2, uint32_t rgb) {
    if (!screen.Inside(x1, y1) || !screen.Inside(x2 - 1, y2 - 1)) return -1;  // no grab, or a smaller one
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += Near(screen.At(x, y), rgb);
    return n;
}

class GameXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        if (Xdotool("version") != 0) GTEST_SKIP() << "no xdotool";
        const char* given = std::getenv("QOR_TARVOK");
        const std::string program = given ? given : Folder(ThisProgram()) + "/tarvok";
        data_ = Folder(program) + "/data";
        if (!fs::exists(program) || !fs::exists(data_ + "/gfx/ways.bmp"))
            GTEST_SKIP() << "no built program with its data at " << program;
        // A program folder of its own: the program, and a data folder whose
        // contents link to the generated ones (the settings files are
        // written into it).
        char pattern[] = "/tmp/tarvok-xvfb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::copy_file(program, root_ + "/tarvok");
        fs::create_directory(root_ + "/data");
        for (const char* sub : {"gfx", "audio", "sprites", "kamikaze", "help", "levels"})
            fs::create_directory_symlink(data_ + "/" + sub, root_ + "/data/" + sub);
        shots_ = Folder(ThisProgram());
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!root_.empty()) fs::remove_all(root_);
    }

    void Start() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string path = root_ + "/tarvok";
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ), 0);
    }
    // The exit status, or -1 when the program had not ended within the time.
    int WaitForExit(int seconds) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            Pause(50);
        }
        return -1;
    }

    // Grabs the window until the test holds (or the time runs out); the last
    // grab is kept as a PNG under the given name.
    Picture WaitFor(const char* step, const std::function<bool(const Picture&)>& test, int seconds = 20) {
        Picture shot;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        do {
            shot = Grab(window_);
            if (shot.width == 800 && shot.height == 600 && test(shot)) break;
            Pause(100);
        } while (Clock::now() < end);
        SavePng(shot, shots_ + "/game_xvfb_" + step + ".png");
        return shot;
    }

    void Keys(const std::string& script) { EXPECT_EQ(Xdotool("windowfocus --sync " + Id() + " " + script), 0); }
    // A click held long enough for a screen that reads the button once a
    // frame.
    void Click(int x, int y) {
        EXPECT_EQ(Xdotool("mousemove --window " + Id() + " " + std::to_string(x) + " " + std::to_string(y) +
                          " sleep 0.2 mousedown 1 sleep 0.3 mouseup 1"),
                  0);
    }
    void Press(const std::string& key) { Keys("keydown " + key + " sleep 0.3 keyup " + key); }
    std::string Id() const { return std::to_string(window_); }

    std::string Saved(const std::string& relative) const {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Through the dialog (Play, after the given keys) to the title, then
    // Play on the title and the way as it stands.
    void IntoPlay(const std::string& dialogKeys) {
        Start();
        window_ = FindWindow("Welcome to Tarvok !", 20);
        ASSERT_NE(window_, 0u) << "no start dialog";
        Pause(300);
        if (!dialogKeys.empty()) Keys(dialogKeys);
        Pause(200);
        Picture dialog = Grab(window_);
        SavePng(dialog, shots_ + "/game_xvfb_1_dialog.png");
        Click(307, 200);  // Play
        window_ = FindWindow("^Tarvok$", 30);
        ASSERT_NE(window_, 0u) << "no game window";

        // The title: white behind the menu, the maker's logo opaque in the
        // bottom right corner.
        const Picture maker = Load(data_ + "/gfx/brondel.bmp", CXIMAGE_FORMAT_BMP);
        const auto title = [&](const Picture& s) {
            return CountNear(s, 0, 0, 100, 100, 0xFFFFFF) == 10000 &&
                   Matching(s, maker, 800 - maker.width, 600 - maker.height, 0, 0, maker.width, maker.height, 3) > 0.9;
        };
        ASSERT_TRUE(title(WaitFor("2_title", title))) << "the title never showed";
        // Hover over Play, then a click on it.
        Click(400, 470);

        // The way screen: the picture opaque, the captions of the ways not
        // chosen blacked out (Eagle, the way of a first run).
        const Picture ways = Load(data_ + "/gfx/ways.bmp", CXIMAGE_FORMAT_BMP);
        const auto wayScreen = [&](const Picture& s) {
            return Matching(s, ways, 0, 0, 40, 200, 760, 480) > 0.9 && CountNear(s, 330, 500, 490, 570, 0) == 160 * 70 &&
                   Matching(s, ways, 0, 0, 40, 500, 200, 580, 3) > 0.9;
        };
        ASSERT_TRUE(wayScreen(WaitFor("3_way", wayScreen))) << "the way screen never showed";
        Press("Return");

        // Play: the energy bar's content, drawn from the bar picture at the
        // bottom left of the screen, nearly opaque.
        const Picture bar = Load(data_ + "/gfx/bar1.tga", CXIMAGE_FORMAT_TGA);
        const auto playing = [&](const Picture& s) { return Matching(s, bar, 0, 540, 8, 20, 40, 58, 2) > 0.9; };
        ASSERT_TRUE(playing(WaitFor("4_play", playing))) << "play never showed";
    }

    std::string data_, root_, shots_;
    pid_t pid_ = 0;
    unsigned long window_ = 0;
};

TEST_F(GameXvfb, DialogTitleWayPlayPauseGameOverTitleQuit) {
    IntoPlay("key --delay 100 Tab space");
    // A few seconds of play with keys and the mouse.
    Keys("keydown Left sleep 0.5 keyup Left keydown space sleep 1 keyup space keydown Right sleep 0.5 keyup Right");
    EXPECT_EQ(Xdotool("mousemove --window " + Id() + " 500 450 sleep 0.5 mousemove --window " + Id() + " 300 400"), 0);
    Pause(500);

    // P pauses: the picture stands still (the "Paused" line aside), until
    // P again.
    Press("p");
    Pause(300);
    const Picture paused1 = Grab(window_);
    Pause(400);
    const Picture paused2 = WaitFor("5_pause", [](const Picture&) { return true; }, 0);
    ASSERT_EQ(paused1.rgb.size(), 800u * 600u);
    ASSERT_EQ(paused2.rgb.size(), 800u * 600u);
    int moved = 0;
    for (int y = 60; y < 600; ++y)
        for (int x = 0; x < 800; ++x) moved += paused1.At(x, y) != paused2.At(x, y);
    EXPECT_LT(moved, 20) << "the game went on in the pause";
    Press("p");
    Pause(1000);
    const Picture after = Grab(window_);
    ASSERT_EQ(after.rgb.size(), 800u * 600u);
    int changed = 0;
    for (int y = 60; y < 540; ++y)
        for (int x = 0; x < 800; ++x) changed += after.At(x, y) != paused2.At(x, y);
    EXPECT_GT(changed, 1000) << "the game did not go on after the pause";

    // Escape empties the energy: the death, then the game-over screen's
    // picture, opaque once faded in (the countdown in the corner aside).
    Press("Escape");
    const Picture over = Load(data_ + "/gfx/gameover.bmp", CXIMAGE_FORMAT_BMP);
    const auto gameOver = [&](const Picture& s) { return Matching(s, over, 0, 0, 0, 0, 700, 600) > 0.95; };
    ASSERT_TRUE(gameOver(WaitFor("6_game_over", gameOver))) << "the game-over screen never showed";

    // Escape ends the game: the title again, then Quit by hover and click.
    Press("Escape");
    const auto white = [](const Picture& s) { return CountNear(s, 0, 0, 100, 100, 0xFFFFFF) == 10000; };
    ASSERT_TRUE(white(WaitFor("7_title_again", white))) << "the title did not come back";
    Pause(500);
    Click(400, 530);
    EXPECT_EQ(WaitForExit(30), 0);

    EXPECT_EQ(Saved("preferences.raw").size(), 84u);
    EXPECT_EQ(Saved("data/gamepad.stt"), std::string(1, '\1'));
    EXPECT_EQ(Saved("data/fullscreen.stt"), std::string(1, '\1'));
}

TEST_F(GameXvfb, SigtermInPlayEndsTheProgramAndSavesThePreferences) {
    IntoPlay("");
    Keys("keydown space sleep 1 keyup space");
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(10), 0);
    EXPECT_EQ(Saved("preferences.raw").size(), 84u);
    EXPECT_EQ(Saved("data/gamepad.stt"), std::string(1, '\0'));
}

}  // namespace
