// The engine's picture: one drawable image held as a texture of the display
// back end, loaded from a file, made from a pixel array or grabbed from the
// screen, and drawn onto the game window's back buffer in screen pixels
// (origin top-left, y downward) under the window's current view.
//
// Both back ends (Direct3D, OpenGL) implement this interface; CreatePicture
// (engine/system/Factories.h) makes the kind that matches the game window.
#pragma once

#include <cstdint>

// Called by the screen grabs once for every grabbed pixel: its column, its
// row (the OpenGL back end counts rows from the bottom of the screen, the
// Direct3D back end from the top) and its channels 0..255. The low byte of
// what the callback leaves in the channels is stored.
typedef void (*GrabCallback)(unsigned x, unsigned y, int* red, int* green, int* blue);

// Blend modes of the blended textured draws (SetBlendMode); any other value
// leaves the mode unchanged. The untextured shapes always use the factors of
// BlendAlpha.
enum QorBlendMode : int {
    // source x source alpha + destination x destination alpha (additive on a
    // target without alpha)
    BlendAdditive = 0,
    // source x source alpha + destination x (1 - source alpha) (the default)
    BlendAlpha = 1,
    // source + destination x (1 - source alpha)
    BlendPremultiplied = 2,
    // destination x (1 - source alpha)
    BlendErase = 3,
};

// Screenshot formats (SaveScreenshot); any other value writes no file.
enum QorScreenshotFormat : int {
    ScreenshotBMP = 0,
    ScreenshotJPEG = 1,
    ScreenshotTGA = 2,
    ScreenshotPNG = 3,
};

// "Slot n": the member's place in the interface's virtual table (the
// destructor first), the order in which both back ends implement it.
class QorGraphic {
public:
    // Slot 0: releases the texture (FreePicture).
    virtual ~QorGraphic() {}
    // Slot 1: reads and decodes the file; the format follows the name (".tga",
    // ".jpg", ".bmp", ".png" tested in that order as substrings, the last
    // match deciding). True also when the bytes do not decode (size 0x0).
    virtual bool LoadPicture(const char* file, bool highColour, bool alpha) = 0;
    virtual void FreePicture() = 0;                                                // slot 2
    virtual float GetPictureWidth() = 0;                                           // slot 3
    virtual float GetPictureHeight() = 0;                                          // slot 4
    virtual void SetLinearFiltering(bool linear) = 0;                              // slot 5
    virtual void FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a) = 0;                                       // slot 6
    virtual void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) = 0;                                            // slot 7
    virtual void PlotPixel(float x, float y, float r, float g, float b, float a) = 0;  // slot 8
    virtual void Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                      bool flipY) = 0;                                             // slot 9
    virtual void BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                              float angle, float zoom, bool flipX, bool flipY) = 0;  // slot 10
    virtual void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                           bool flipX, bool flipY) = 0;                            // slot 11
    virtual void BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                   float angle, float zoom, float alpha, bool flipX,
                                   bool flipY) = 0;                                // slot 12
    virtual void DrawTiled(int16_t x, int16_t y, int16_t w, int16_t h, float texMax,
                           float angle) = 0;                                       // slot 13
    virtual void BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                          float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                          float dx4, float dy4) = 0;                               // slot 14
    virtual void SetBlendMode(int mode) = 0;  // slot 15; mode: a QorBlendMode
    virtual void BlitAlphaStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                    float dx2, float dy2, float alpha, float angle) = 0;  // slot 16
    virtual bool GrabScreen(GrabCallback callback) = 0;                            // slot 17
    virtual bool GrabFrontBuffer() = 0;                                            // slot 18
    virtual void SetTransparentColor(bool enable, uint8_t r, uint8_t g, uint8_t b) = 0;  // slot 19
    virtual void SetTextureWrap(bool repeat) = 0;                                  // slot 20
    virtual bool SaveScreenshot(const char* file, int format, int width, int height) = 0;  // slot 21
    virtual void SetTint(float r, float g, float b, float a) = 0;                  // slot 22
    // Slot 23: pixels hold one uint32 per pixel, rows from the top: red in bits
    // 0-7, green 8-15, blue 16-23, alpha 24-31.
    virtual bool MakeFromPixels(uint32_t* pixels, int width, int height, bool highColour) = 0;
    virtual void UploadPixels() = 0;                                               // slot 24
    virtual void SelectTexture() = 0;                                              // slot 25
};
