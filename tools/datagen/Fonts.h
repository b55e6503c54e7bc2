// The three bitmap fonts, rendered with FreeType from the DejaVu faces into
// exactly the glyph boxes of the engine's glyph tables.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "engine/text/QorFont.h"

namespace datagen {

class Canvas;

enum DejaVuStyle { kSans, kSansBold, kSansCondensedBold, kSerifBold, kStyleCount };

// The FreeType face of a DejaVu style (loaded once, kept for the run).
FT_Face DejaVuFace(DejaVuStyle style);

// Writes data\gfx\trebuchet.tga, rotw.tga and fonte2.tga under gfxFolder;
// false when a face is missing or a file cannot be written.
bool WriteFonts(const std::string& gfxFolder);

// A font picture with every glyph box of its table outlined, magnified, for
// the contact sheet.
void DrawFontSheet(Canvas& sheet, double x, double y, double zoom, const Canvas& font, const QorGlyph* table);

// The fonts as drawn, for the contact sheet (built by WriteFonts).
const Canvas* FontPicture(int index);

}  // namespace datagen
