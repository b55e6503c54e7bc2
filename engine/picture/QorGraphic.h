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

// Blend modes of the blended textured draws (SetBlendMode). The untextured
// shapes always use the factors of mode 1.
//   0  source x source alpha + destination x destination alpha (additive on
//      a target without alpha)
//   1  source x source alpha + destination x (1 - source alpha)  (default)
//   2  source + destination x (1 - source alpha)
//   3  destination x (1 - source alpha)
// Any other value leaves the mode unchanged.

// Screenshot formats (SaveScreenshot); any other value writes no file.
enum QorScreenshotFormat : int {
    ScreenshotBMP = 0,
    ScreenshotJPEG = 1,
    ScreenshotTGA = 2,
    ScreenshotPNG = 3,
};

class QorGraphic {
public:
    // 0: releases the texture (FreePicture).
    virtual ~QorGraphic() {}
    // 1: reads and decodes the file; the format follows the name (".tga",
    // ".jpg", ".bmp", ".png" tested in that order as substrings, the last
    // match deciding). True also when the bytes do not decode (size 0x0).
    virtual bool LoadPicture(const char* file, bool highColour, bool alpha) = 0;
    virtual void FreePicture() = 0;                                                     // 2
    virtual float GetPictureWidth() = 0;                                                // 3
    virtual float GetPictureHeight() = 0;                                               // 4
    virtual void SetLinearFiltering(bool linear) = 0;                                   // 5
    virtual void FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a) = 0;                                            // 6
    virtual void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) = 0;                                                 // 7
    virtual void PlotPixel(float x, float y, float r, float g, float b, float a) = 0;   // 8
    virtual void Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                      bool flipY) = 0;                                                  // 9
    virtual void BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                              float angle, float zoom, bool flipX, bool flipY) = 0;     // 10
    virtual void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                           bool flipX, bool flipY) = 0;                                 // 11
    virtual void BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                   float angle, float zoom, float alpha, bool flipX,
                                   bool flipY) = 0;                                     // 12
    virtual void DrawTiled(int16_t x, int16_t y, int16_t w, int16_t h, float texMax,
                           float angle) = 0;                                            // 13
    virtual void BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                          float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                          float dx4, float dy4) = 0;                                    // 14
    virtual void SetBlendMode(int mode) = 0;                                            // 15
    virtual void BlitAlphaStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                    float dx2, float dy2, float alpha, float angle) = 0;  // 16
    virtual bool GrabScreen(GrabCallback callback) = 0;                                 // 17
    virtual bool GrabFrontBuffer() = 0;                                                 // 18
    virtual void SetTransparentColor(bool enable, uint8_t r, uint8_t g, uint8_t b) = 0;  // 19
    virtual void SetTextureWrap(bool repeat) = 0;                                       // 20
    virtual bool SaveScreenshot(const char* file, int format, int width, int height) = 0;  // 21
    virtual void SetTint(float r, float g, float b, float a) = 0;                       // 22
    // 23: pixels hold one uint32 per pixel, rows from the top: red in bits
    // 0-7, green 8-15, blue 16-23, alpha 24-31.
    virtual bool MakeFromPixels(uint32_t* pixels, int width, int height, bool highColour) = 0;
    virtual void UploadPixels() = 0;                                                    // 24
    virtual void SelectTexture() = 0;                                                   // 25
};
