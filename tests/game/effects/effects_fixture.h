// A game with its effects manager and ship on the virtual host: the
// pictures the manager and the ship load are written first (a weapons
// sheet whose sprites are opaque, bonus pictures of 32 x 32, the praise
// font), then Effects and PlayerShip are made as RunGame makes them.
// Header-only, so that the scenery tests share it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"
#include "engine/window/QorWindow.h"
#include "game/SharedState.h"
#include "game/effects/EffectsManager.h"
#include "game/ship/Ship.h"
#include "platform/host/virtual/virtual.h"
#include "tests/support/game/game_fixture.h"

class EffectsTest : public GameTest {
protected:
    // A colour of the weapons sheet: every sprite rectangle the effects cut
    // is opaque; these two are painted to be told apart on the screen.
    static constexpr uint32_t kSheetColour = 0xFF40C0FFu;
    static constexpr uint32_t kEggColour = 0xFFFF0000u;    // (119,211)-(134,235)
    static constexpr uint32_t kSparkColour = 0xFFFFFFFFu;  // (92,213)-(99,220)

    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<uint32_t> sheet(512 * 512, kSheetColour);
        for (int y = 211; y < 235; y++)
            for (int x = 119; x < 134; x++) sheet[y * 512 + x] = kEggColour;
        for (int y = 213; y < 220; y++)
            for (int x = 92; x < 99; x++) sheet[y * 512 + x] = kSparkColour;
        ASSERT_TRUE(WritePicture("data\\gfx\\weapons.tga", 512, 512, sheet));
        const char* bonuses[] = {"shield", "speedup", "powerup", "bonus1000",
                                 "maxpower", "smartbomb", "autofire", "electro"};
        for (const char* name : bonuses)
            ASSERT_TRUE(WritePicture(std::string("data\\gfx\\bonus\\") + name + ".tga", 32, 32, 0xFFFFFFFFu));
        ASSERT_TRUE(WritePicture("data\\gfx\\fonte2.tga", 128, 128, 0xFFFFFFFFu));
        ASSERT_TRUE(WritePicture("data\\gfx\\shippy.tga", 46, 210, 0xFF808080u));
        WriteBackgrounds();
        Effects = new EffectsManager();
        PlayerShip = new Ship();
        // A known place and energy: the ship's box is (410, 440)-(436, 490).
        PlayerShip->x = 400;
        PlayerShip->y = 430;
        PlayerShip->energy = 50;
        PlayerShip->electroShield = 0;
    }

    void TearDown() override {
        delete PlayerShip;
        PlayerShip = nullptr;
        delete Effects;
        Effects = nullptr;
        GameTest::TearDown();
    }

    // The background pictures of the four kinds; overridden where a test
    // wants some missing.
    virtual void WriteBackgrounds() {
        WritePicture("data\\gfx\\jungle.tga", 256, 256, 0xFF206020u);
    }

    // Frames of UpdateDebris until no debris particle lives (at most 1000).
    static int FramesUntilDebrisDead() {
        int frames = 0;
        while (!Effects->AllDebrisDead() && frames < 1000) {
            Effects->UpdateDebris();
            frames++;
        }
        return frames;
    }

    int LiveDebris(int kind = -1) const {
        int n = 0;
        for (const Debris& d : Effects->debris)
            if (d.life > 0 && (kind < 0 || d.kind == kind)) n++;
        return n;
    }

    // The back buffer as drawn so far, read through a grab picture.
    struct Screen {
        std::vector<uint32_t> rgb;
        uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * 800 + x]; }
        int R(int x, int y) const { return (At(x, y) >> 16) & 0xFF; }
        int G(int x, int y) const { return (At(x, y) >> 8) & 0xFF; }
        int B(int x, int y) const { return At(x, y) & 0xFF; }
    };
    static Screen ReadScreen() {
        Screen screen;
        screen.rgb.assign(800 * 600, 0);
        current_ = &screen;
        QorGraphic* grab = CreatePicture();
        grab->GrabScreen(&Grabbed);
        delete grab;
        current_ = nullptr;
        return screen;
    }
    // Starts a frame (a Flip begins the scene) filled with one colour
    // (channels 0..1).
    static void FillScreen(float r, float g, float b) {
        GameWindow->Flip(false, true);
        QorGraphic* filler = CreatePicture();
        filler->FillRectangle(0, 0, 800, 600, r, g, b, 1);
        delete filler;
    }
    // A PNG of the back buffer under the build folder, for a person to look at.
    static void SaveScreenshot(const std::string& name) {
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::path folder = exe.parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::string windowsPath = "C:" + (folder / (name + ".png")).string();
        for (char& c : windowsPath)
            if (c == '/') c = '\\';
        QorGraphic* grab = CreatePicture();
        grab->SaveScreenshot(windowsPath.c_str(), ScreenshotPNG, 800, 600);
        delete grab;
    }

private:
    static void Grabbed(unsigned x, unsigned y, int* r, int* g, int* b) {
        if (current_ == nullptr || x >= 800 || y >= 600) return;
        current_->rgb[static_cast<size_t>(y) * 800 + x] =
            (static_cast<uint32_t>(*r & 0xFF) << 16) | (static_cast<uint32_t>(*g & 0xFF) << 8) |
            static_cast<uint32_t>(*b & 0xFF);
    }
    static inline Screen* current_ = nullptr;
};
