// The data generator's parts: each writes its files under the data folder
// given in Linux form ("/.../data"), creating the folders it needs.
#pragma once

#include <string>

namespace datagen {

// Makes the folder and its parents; false when it cannot.
bool MakeFolders(const std::string& path);
// Writes a whole file; false when it cannot.
bool WriteText(const std::string& path, const std::string& text);

bool WritePictures(const std::string& data);
// The generated pictures drawn side by side, with the fonts' glyph boxes
// outlined, as one PNG; beside it the fonts alone ("-fonts.png") and every
// alien frame and shot on each of the four grounds ("-grounds.png").
bool WriteContactSheet(const std::string& data, const std::string& png);
bool WriteLevels(const std::string& data);
// The test-only program folder, linking the rest of the shipped data folder.
bool WriteTestLevels(const std::string& testData, const std::string& shippedData);
bool WriteHelp(const std::string& data);
// The program's resources (the start dialog's bitmap 100, the icon 160) as
// a C++ source of the resource table.
bool WriteResources(const std::string& sourceFile);

}  // namespace datagen
