// The OpenGL 1.1 picture: a texture object of the OpenGL window's context,
// drawn in immediate mode. Loaded pictures and screen grabs sit at the top
// left of a square power-of-two texture (side at least 4, the other texels
// zero); a picture made from a pixel array has the array's size.
//
// The window's projection has its origin at the bottom left, so every draw
// turns a screen y into ScreenSize.height - y. Every operation needs the
// window's context to be current.
#pragma once

#include <cstdint>

#include "engine/picture/PictureFile.h"
#include "engine/picture/QorGraphic.h"
#include "engine/picture/gl/OpenGLShared.h"
#include "platform/wgl/wgl.h"

class CxImage;

class QorGraphicGL : public QorGraphic {
public:
    QorGraphicGL();
    ~QorGraphicGL() override;

    bool LoadPicture(const char* file, bool highColour, bool alpha) override;
    void FreePicture() override;
    float GetPictureWidth() override;
    float GetPictureHeight() override;
    void SetLinearFiltering(bool linear) override;
    void FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void PlotPixel(float x, float y, float r, float g, float b, float a) override;
    void Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
              bool flipY) override;
    void BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle, float zoom,
                      bool flipX, bool flipY) override;
    void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                   bool flipY) override;
    void BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                           float zoom, float alpha, bool flipX, bool flipY) override;
    void DrawTiled(int16_t x, int16_t y, int16_t w, int16_t h, float texMax, float angle) override;
    void BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4, float dx1,
                  float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) override;
    void SetBlendMode(int mode) override;
    void BlitAlphaStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                            float alpha, float angle) override;
    bool GrabScreen(GrabCallback callback) override;
    bool GrabFrontBuffer() override;
    void SetTransparentColor(bool enable, uint8_t r, uint8_t g, uint8_t b) override;
    void SetTextureWrap(bool repeat) override;
    bool SaveScreenshot(const char* file, int format, int width, int height) override;
    void SetTint(float r, float g, float b, float a) override;
    bool MakeFromPixels(uint32_t* pixels, int width, int height, bool highColour) override;
    void UploadPixels() override;
    void SelectTexture() override;


    // What the picture holds (for tests and tools).
    bool HoldsTexture() const { return textureName != 0; }
    GLuint TextureName() const { return textureName; }
    float TextureWidth() const { return textureWidth; }
    float TextureHeight() const { return textureHeight; }
    const uint32_t* KeptPixels() const { return keptPixels; }

private:
    void BindPictureTexture();
    void BlendOn();
    // The tint colour with a factor on its alpha, else the white given.
    void TintColour(float factor, float whiteAlpha);
    // The rectangle quad with its top-left corner at (x, y), GL coordinates.
    void RectangleQuad(int x, int y, float sx1, float sy1, float sx2, float sy2, bool flipX, bool flipY);
    // The stretched quad between two opposite corners, GL coordinates.
    void StretchedQuad(float x1, float y1, float x2, float y2, float sx1, float sy1, float sx2, float sy2);
    // Both grabs: reads the buffer into a new power-of-two texture.
    bool GrabBuffer(GLenum buffer, GrabCallback callback, bool keyed, GLint internalFormat, bool blend);
    // Deletes the texture the picture holds, if any; the name becomes 0.
    void DeleteTexture();
    void GenerateBoundTexture();

    // Fields in the order of the picture's record.
    bool tintOn = false;
    float tintRed = 1.0f, tintGreen = 1.0f, tintBlue = 1.0f, tintAlpha = 1.0f;
    // 0 while the picture holds no texture (glGenTextures never gives 0).
    GLuint textureName = 0;
    uint16_t blendSource = 0, blendDestination = 0;
    float textureWidth = 0.0f, textureHeight = 0.0f;
    bool wrap = false;
    QorColourKey colourKey;
    float pictureWidth = 0.0f, pictureHeight = 0.0f;
    uint32_t* keptPixels = nullptr;
};
