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
#include <fcntl.h>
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
#include "tests/platform/desktop/window_close.h"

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
        // SIGINT and SIGTERM as a program started from a terminal has them,
        // whatever the test runner left them at.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        const int spawned = posix_spawn(&pid_, path.c_str(), nullptr, &attr, argv, environ);
        posix_spawnattr_destroy(&attr);
        ASSERT_EQ(spawned, 0);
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

    // Through the dialog (Play, after the given keys) to the title.
    void IntoTitle(const std::string& dialogKeys) {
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
    }

    // On from the title: Play, and the way as it stands, confirmed.
    void IntoLevel(const std::string& dialogKeys) {
        IntoTitle(dialogKeys);
        if (HasFatalFailure()) return;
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
    }

    // Into play with the generated levels.
    void IntoPlay(const std::string& dialogKeys) {
        IntoLevel(dialogKeys);
        if (HasFatalFailure()) return;

        // Play: the energy bar's content, drawn from the bar picture at the
        // bottom left of the screen, nearly opaque.
        const Picture bar = Load(data_ + "/gfx/bar1.tga", CXIMAGE_FORMAT_TGA);
        const auto playing = [&](const Picture& s) { return Matching(s, bar, 0, 540, 8, 20, 40, 58, 2) > 0.9; };
        ASSERT_TRUE(playing(WaitFor("4_play", playing))) << "play never showed";
    }

    // The program's levels folder without one of its files ("scene1/lv01.lvl"):
    // a folder of links to the generated ones.
    void WithoutLevelFile(const std::string& missing) {
        const fs::path levels = root_ + "/data/levels";
        fs::remove(levels);
        for (const auto& entry : fs::recursive_directory_iterator(data_ + "/levels")) {
            const fs::path relative = fs::relative(entry.path(), data_ + "/levels");
            if (entry.is_directory()) fs::create_directories(levels / relative);
            else if (relative != missing) fs::create_symlink(entry.path(), levels / relative);
        }
    }

    // Processes, other than the program itself, whose parent is the program.
    std::vector<pid_t> ChildrenOfProgram() const {
        std::vector<pid_t> children;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            // pid (name) state ppid ...: the name may hold spaces, so read
            // after its closing parenthesis.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            int parent = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == pid_)
                children.push_back(std::stoi(entry.path().filename().string()));
        }
        return children;
    }

    // Processes still running the program's copy in this test's folder.
    std::vector<pid_t> ProgramProcesses() const {
        std::vector<pid_t> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe.string().rfind(root_ + "/", 0) == 0)
                found.push_back(std::stoi(entry.path().filename().string()));
        }
        return found;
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

// A message box up (level 1's file is missing, so loading it shows one),
// then a quit: the box is the program's own window, never a helper's, and
// the quit ends it and the program's exit sequence runs at once.
struct QuitCase {
    const char* name;
    std::function<void(pid_t program, unsigned long gameWindow)> quit;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxQuitXvfb : public GameXvfb, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(MessageBoxQuitXvfb, EndsTheBoxAndTheProgramWithThePreferencesSaved) {
    WithoutLevelFile("scene1/lv01.lvl");
    IntoLevel("");
    ASSERT_FALSE(HasFatalFailure());
    const unsigned long game = window_;
    const unsigned long box = FindWindow("^error$|lv01", 20);
    ASSERT_NE(box, 0u) << "no message box";
    std::string owner;
    EXPECT_EQ(Xdotool("getwindowpid " + std::to_string(box), &owner), 0);
    EXPECT_EQ(std::atoi(owner.c_str()), pid_) << "the box belongs to another process";
    EXPECT_TRUE(ChildrenOfProgram().empty()) << "the program started a process for its box";
    window_ = box;
    SavePng(Grab(box), shots_ + "/game_xvfb_box_" + GetParam().name + ".png");

    GetParam().quit(pid_, game);
    EXPECT_EQ(WaitForExit(5), 0);
    EXPECT_EQ(Saved("preferences.raw").size(), 84u);
    EXPECT_TRUE(ProgramProcesses().empty()) << "a process of the program is left";
}

INSTANTIATE_TEST_SUITE_P(
    Quits, MessageBoxQuitXvfb,
    ::testing::Values(QuitCase{"sigterm", [](pid_t p, unsigned long) { ASSERT_EQ(kill(p, SIGTERM), 0); }},
                      QuitCase{"sigint", [](pid_t p, unsigned long) { ASSERT_EQ(kill(p, SIGINT), 0); }},
                      QuitCase{"game_window_close",
                               [](pid_t, unsigned long game) { ASSERT_TRUE(SendDeleteWindow(game)); }}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// A display of the test's own, so that ending it leaves the other display
// tests theirs: Xvfb picks a free number and writes it to a pipe.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = "Xvfb", fd[] = "-displayfd", three[] = "3", screen[] = "-screen", zero[] = "0",
             size[] = "1024x768x24", listen[] = "-nolisten", tcp[] = "tcp";
        char* argv[] = {program, fd, three, screen, zero, size, listen, tcp, nullptr};
        if (posix_spawnp(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~PrivateDisplay() { End(); }
    const std::string& Name() const { return name_; }
    void End() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    std::string name_;
};

// The display is lost under the program on its title: the preferences it
// read (a short file of two bytes: Hard) are still written whole before it
// ends with status 1.
struct LossCase {
    const char* name;
    std::function<void(PrivateDisplay*, unsigned long gameWindow)> lose;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class LostDisplayXvfb : public GameXvfb, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostDisplayXvfb, SavesThePreferencesAndEndsWithStatusOne) {
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no private Xvfb display";
    const std::string shared = std::getenv("DISPLAY");
    setenv("DISPLAY", display.Name().c_str(), 1);
    std::ofstream(root_ + "/preferences.raw", std::ios::binary).write("\3\0", 2);
    IntoTitle("");
    if (!HasFatalFailure()) GetParam().lose(&display, window_);
    setenv("DISPLAY", shared.c_str(), 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(WaitForExit(10), 1);
    const std::string saved = Saved("preferences.raw");
    ASSERT_EQ(saved.size(), 84u);
    EXPECT_EQ(saved.substr(0, 2), std::string("\3\0", 2));
    EXPECT_TRUE(ProgramProcesses().empty()) << "a process of the program is left";
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LostDisplayXvfb,
    ::testing::Values(LossCase{"server_ended", [](PrivateDisplay* d, unsigned long) { d->End(); }},
                      LossCase{"window_destroyed",
                               [](PrivateDisplay*, unsigned long game) {
                                   ASSERT_EQ(Xdotool("windowclose " + std::to_string(game)), 0);
                               }}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
