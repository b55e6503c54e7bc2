// The game's three glyph tables, each ended by a record with character 0.
#pragma once

#include "engine/text/QorFont.h"

// "data\gfx\trebuchet.tga": the score line, level banner, "Paused" and the
// game-over countdown (76 glyphs).
extern const QorGlyph TextFontGlyphs[];
// "data\gfx\rotw.tga": the best scores of the choose-your-way screen (the
// ten digits; no minus sign).
extern const QorGlyph DigitsFontGlyphs[];
// "data\gfx\fonte2.tga": the praise texts (68 glyphs).
extern const QorGlyph EffectsFontGlyphs[];
