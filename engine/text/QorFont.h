// Bitmap-font text: glyphs cut from one picture by a table that the caller
// supplies, drawn blended at a pen position that moves right by each
// glyph's advance plus a spacing.
#pragma once

#include <cstdint>

class QorGraphic;

// One record of a glyph table; a table ends with a record whose character
// is 0. A character is drawn by the first record that holds it.
struct QorGlyph {
    uint8_t character;
    uint8_t reserved;  // 0
    int16_t x1, y1;    // top-left pixel of the glyph in the font picture
    int16_t x2, y2;    // bottom-right pixel, inclusive
    int16_t advance;   // pixels the pen moves right after the glyph
    int16_t height;    // rows of the glyph; not read
};

class QorFont {
public:
    // Makes the picture with CreatePicture and loads the file into it (high
    // colour and alpha on; the result is not looked at). Without a picture
    // the font draws nothing and measures -1. The table is not owned.
    QorFont(const char* pictureFile, const QorGlyph* table);
    ~QorFont();

    // The picture, for callers that set its tint, blend mode or filtering.
    QorGraphic* GetFontPicture();
    // Alpha of the following draws (1.0 at first).
    void SetFontAlpha(float alpha);
    // Draws text with its top-left corner at (x, y). Characters without a
    // glyph are skipped without moving the pen. While alpha is not 1.0 the
    // picture's tint is (1, 1, 1, alpha); every call ends with the tint
    // reset to (1, 1, 1, 1), also for an empty text.
    void DrawString(const char* text, int x, int y, int spacing);
    // The value in decimal, drawn by DrawString.
    void DrawNumber(int value, int x, int y, int spacing);
    // Draws text centred between x1 and x2 (the offset truncated toward 0);
    // nothing for a text that measures 0 or less.
    void DrawStringCentered(const char* text, int x1, int x2, int y, int spacing);
    // The sum of advance + spacing over the characters that have a glyph;
    // -1 without a picture, text or table, or for an empty text.
    int GetStringWidth(const char* text, int spacing);
    // Index of c's first record, or -1 (also without a picture or table).
    int FindGlyph(char c);

private:
    QorGraphic* picture;
    const QorGlyph* glyphs;
    float alpha;
};

// Makes the font pictures; CreatePicture unless a test put its own maker in.
extern QorGraphic* (*QorFontPictureFactory)();
