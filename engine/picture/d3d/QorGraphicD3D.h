// The picture of the Direct3D back end: a managed DirectDraw texture drawn
// through the window's Direct3D device (see engine/picture/QorGraphic.h for
// the contract). The module state below is shared by every Direct3D picture
// and follows the window's device.
#pragma once

#include <cstdint>

#include "engine/picture/PictureFile.h"
#include "engine/picture/QorGraphic.h"
#include "engine/picture/d3d/Direct3DShared.h"
#include "engine/system/Paths.h"
#include "engine/window/QorMatrix.h"
#include "platform/ddraw/d3d.h"

// Pairs one owned texture with the file name, load flags and draw settings that belong to it.
// LoadPicture records the name and flags, which lets ReloadPicture repeat the same load into a
// fresh texture. The settings live in fields apart from the texture, so they survive FreePicture
// and later loads. The colour key acts while FillTexture writes the texels, so it has to be set
// before the load it should affect.
class QorGraphicD3D : public QorGraphic {
public:
    QorGraphicD3D();
    ~QorGraphicD3D() override;

    bool LoadPicture(const char* file, bool highColour, bool alpha) override;
    void FreePicture() override;
    float GetPictureWidth() override;
    float GetPictureHeight() override;
    void SetLinearFiltering(bool linear) override;
    void FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void PlotPixel(float x, float y, float r, float g, float b, float a) override;
    void Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) override;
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

    // ---- inside the back end (public for tests)
    void ReloadPicture();
    // Lends the pointer without adding a reference: it is null when there is no texture and goes
    // stale with the next load, make or free.
    IDirectDrawSurface7* Texture() const { return texture_; }
    float TextureWidth() const { return textureWidth_; }
    float TextureHeight() const { return textureHeight_; }
    const char* FileName() const { return fileName_; }
    bool TintOn() const { return tintOn_; }
    // Writes red, green, blue and alpha in that order, each clamped to 0..1; check TintOn first.
    void TintColour(float out[4]) const;
    int32_t BlendSource() const { return blendSource_; }
    int32_t BlendDestination() const { return blendDestination_; }

private:
    bool LoadTexture32(const char* file);
    bool LoadTexture16(const char* file, bool alpha);
    bool BeginTexture(const char* file, class CxImage** image, int* side, bool highColour);
    // Stores the new texture in texture_ without releasing an old one, so the picture must hold
    // none when it is called; LoadPicture sees to that by freeing first.
    bool FillTexture(class CxImage* image, int side, PixelLayout layout);
    bool MakeTextureCurrent();
    void SetTextureStates();
    // Safe to repeat: without a texture it returns at once. It leaves the sizes, the file name and
    // the settings alone.
    void ReleaseTexture();
    uint32_t VertexColour() const;
    void DrawPictureRect(int sx1, int sy1, int sx2, int sy2, float dx, float dy, bool flipX, bool flipY);
    void DrawStretchedRect(float sx1, float sy1, float sx2, float sy2, float ex1, float ey1, float ex2, float ey2);
    void DrawShape(D3DPRIMITIVETYPE type, const float* xy, int count, float r, float g, float b, float a);
    bool ReloadIfLost();

    // Name of the last file load, terminator included, and the source for ReloadPicture. It is
    // emptied at the start of each load and stays empty if there is no device or the name does not
    // fit.
    char fileName_[kMaxPath] = {};
    // Direct3D factors rather than a QorBlendMode value; SetBlendMode replaces both together, so
    // they form one of its four pairs.
    int32_t blendSource_ = D3DBLEND_SRCALPHA;
    int32_t blendDestination_ = D3DBLEND_INVSRCALPHA;
    // Owned reference, or null without a picture; released through ReleaseTexture so that
    // CurrentTexture is kept in step.
    IDirectDrawSurface7* texture_ = nullptr;
    bool tintOn_ = false;
    float tintRed_ = 1, tintGreen_ = 1, tintBlue_ = 1, tintAlpha_ = 1;
    float drawAlpha_ = 1;
    // One value serves magnification and minification alike.
    int32_t filter_ = D3DTFG_POINT;
    int32_t addressMode_ = D3DTADDRESS_CLAMP;
    // The two flags of the last LoadPicture, saved before the file is opened so that a reload
    // picks the same texel layout.
    bool highColour_ = false;
    bool alphaWanted_ = false;
    // Size of the whole texture in texels. Texture coordinates are fractions of this, not of the
    // picture: a 300 x 200 picture loaded in 32 bits lies in a 512 x 512 texture and ends at 300 /
    // 512 = 0.586 across.
    float textureWidth_ = 0, textureHeight_ = 0;
    // Size of the image itself, measured from the texture's top-left corner. BeginTexture and
    // MakeFromPixels set it, and FillTexture uses it as its loop bounds.
    float pictureHeight_ = 0, pictureWidth_ = 0;
    QorColourKey colourKey_;
    bool wrapOn_ = false;
    bool linearOn_ = false;
};
