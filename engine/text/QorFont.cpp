/*
 * Draws and measures text by looking each character up in a glyph table and blitting its rectangle
 * from one picture. The constructor obtains the picture through a replaceable factory, and the
 * font owns it until destruction. The number and centring calls both end in DrawString, which
 * leaves the picture's tint at opaque white.
 */
#include "engine/text/QorFont.h"

#include <cstdio>

#include "engine/picture/QorGraphic.h"
#include "engine/system/Factories.h"

QorGraphic* (*QorFontPictureFactory)() = &CreatePicture;

QorFont::QorFont(const char* pictureFile, const QorGlyph* table) : picture(nullptr), glyphs(nullptr), alpha(1.0f) {
    picture = QorFontPictureFactory();
    if (picture) {
        picture->LoadPicture(pictureFile, true, true);
        glyphs = table;
    }
    alpha = 1.0f;
}

QorFont::~QorFont() {
    delete picture;
    picture = nullptr;
}

QorGraphic* QorFont::GetFontPicture() { return picture; }

void QorFont::SetFontAlpha(float value) { alpha = value; }

void QorFont::DrawString(const char* text, int x, int y, int spacing) {
    if (!picture) return;
    if (text && text[0] != '\0') {
        if (alpha != 1.0f) picture->SetTint(1.0f, 1.0f, 1.0f, alpha);
        for (const char* c = text; *c != '\0'; ++c) {
            int index = FindGlyph(*c);
            if (index < 0) continue;
            const QorGlyph& g = glyphs[index];
            // The table's right and bottom edges are inclusive, so one is added: columns 10 to 17
            // are passed as 10 and 18, 8 pixels wide.
            picture->BlitAlpha(g.x1, g.y1, g.x2 + 1, g.y2 + 1, static_cast<int16_t>(x), static_cast<int16_t>(y), false,
                               false);
            x += g.advance + spacing;
        }
    }
    picture->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
}

void QorFont::DrawNumber(int value, int x, int y, int spacing) {
    char text[255];
    std::snprintf(text, sizeof text, "%d", value);
    DrawString(text, x, y, spacing);
}

void QorFont::DrawStringCentered(const char* text, int x1, int x2, int y, int spacing) {
    if (!picture || !text || !glyphs) return;
    int width = GetStringWidth(text, spacing);
    if (width <= 0) return;
    // Between 0 and 640 a width of 100 starts at 270. A text wider than the span starts left of
    // x1.
    DrawString(text, x1 + (x2 - x1 - width) / 2, y, spacing);
}

int QorFont::GetStringWidth(const char* text, int spacing) {
    if (!picture || !text || !glyphs || text[0] == '\0') return -1;
    int width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        int index = FindGlyph(*c);
        if (index >= 0) width += glyphs[index].advance + spacing;
    }
    return width;
}

int QorFont::FindGlyph(char c) {
    if (!picture || !glyphs) return -1;
    for (int i = 0; glyphs[i].character != 0; ++i)
        if (glyphs[i].character == static_cast<uint8_t>(c)) return i;
    return -1;
}
