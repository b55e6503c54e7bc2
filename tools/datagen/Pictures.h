// The generated pictures: each is saved through the imaging kit and kept
// for the contact sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/datagen/Canvas.h"

namespace datagen {

struct KeptPicture {
    std::string name;  // the path under data\ in Windows form
    std::shared_ptr<Canvas> canvas;
};
// Every picture saved so far, in the order saved.
std::vector<KeptPicture>& KeptPictures();

enum class Format { Tga32, Tga24, Bmp };
// Saves a picture under data (relative name with backslashes, e.g.
// "gfx\\mouse.tga") and keeps it for the contact sheet.
bool SavePicture(const std::string& data, const std::string& name, std::shared_ptr<Canvas> canvas, Format format);

// The sprite frames a01..a39 (sizes fixed by the level records), the ship,
// the weapons atlas, backgrounds, screens and icons.
bool WriteSprites(const std::string& data);
bool WriteShipAndWeapons(const std::string& data);
bool WriteBackgrounds(const std::string& data);
bool WriteScreens(const std::string& data);

// The picture size of each sprite frame 1..39 (index 0 unused).
struct SpriteSize {
    int width, height;
};
SpriteSize SpriteFrameSize(int frame);
// Draws alien frame (1..39) into a canvas of its size; used for the sprite
// files and for boss 9's after-image in the weapons atlas.
std::shared_ptr<Canvas> DrawSpriteFrame(int frame);

}  // namespace datagen
