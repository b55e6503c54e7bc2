// A picture that records the calls the font makes on it, for the text tests.
#pragma once

#include <string>
#include <vector>

#include "engine/picture/QorGraphic.h"

// Takes the place of a real picture and turns calls into PictureCall entries, appended in call
// order to a vector the test owns. LoadPicture, BlitAlpha and SetTint keep their arguments for the
// test to compare. The other drawing and texture methods leave an entry marked as unexpected, so a
// test that checks the whole list notices them.
struct PictureCall {
    std::string name;  // "BlitAlpha", "SetTint", "LoadPicture"
    // For BlitAlpha these are the source edges left, top, right and bottom; for SetTint they are
    // red, green, blue and alpha.
    float a = 0, b = 0, c = 0, d = 0;
    // The destination of a blit; 0 for the other calls.
    int x = 0, y = 0;
    // This and the two flags below are filled by LoadPicture alone.
    std::string file;
    bool highColour = false, alpha = false;
};

class RecordingPicture : public QorGraphic {
public:
    // Both pointers are borrowed and must outlive the picture. The log is used without a null
    // check, whereas destroyed may be null.
    explicit RecordingPicture(std::vector<PictureCall>* log, bool* destroyed = nullptr)
        : log_(log), destroyed_(destroyed) {}
    ~RecordingPicture() override {
        // The flag is only ever set here, so whoever owns it must clear it before the next
        // picture.
        if (destroyed_) *destroyed_ = true;
    }

    bool LoadPicture(const char* file, bool highColour, bool alpha) override {
        PictureCall call;
        call.name = "LoadPicture";
        // Building a std::string from a null pointer is undefined, so null is recorded as an empty
        // name.
        call.file = file ? file : "";
        call.highColour = highColour;
        call.alpha = alpha;
        log_->push_back(call);
        // Reports success without touching the disk, so tests can name files that do not exist.
        return true;
    }
    // The two flags are not recorded, so a test cannot check them through the log.
    void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool, bool) override {
        Record("BlitAlpha", sx1, sy1, sx2, sy2, dx, dy);
    }
    void SetTint(float r, float g, float b, float a) override { Record("SetTint", r, g, b, a, 0, 0); }

    // Everything else the font never calls.
    void FreePicture() override { Unexpected("FreePicture"); }
    // The size queries answer 0 and leave no entry, so calling them does not disturb the counts.
    float GetPictureWidth() override { return 0; }
    float GetPictureHeight() override { return 0; }
    void SetLinearFiltering(bool) override { Unexpected("SetLinearFiltering"); }
    void FillRectangle(float, float, float, float, float, float, float, float) override { Unexpected("FillRectangle"); }
    void DrawLine(float, float, float, float, float, float, float, float) override { Unexpected("DrawLine"); }
    void PlotPixel(float, float, float, float, float, float) override { Unexpected("PlotPixel"); }
    void Blit(float, float, float, float, int16_t, int16_t, bool, bool) override { Unexpected("Blit"); }
    void BlitRotoZoom(float, float, float, float, int16_t, int16_t, float, float, bool, bool) override {
        Unexpected("BlitRotoZoom");
    }
    void BlitAlphaRotoZoom(float, float, float, float, int16_t, int16_t, float, float, float, bool, bool) override {
        Unexpected("BlitAlphaRotoZoom");
    }
    void DrawTiled(int16_t, int16_t, int16_t, int16_t, float, float) override { Unexpected("DrawTiled"); }
    void BlitQuad(float, float, float, float, float, float, float, float, float, float, float, float, float, float,
                  float, float) override {
        Unexpected("BlitQuad");
    }
    void SetBlendMode(int) override { Unexpected("SetBlendMode"); }
    void BlitAlphaStretched(float, float, float, float, float, float, float, float, float, float) override {
        Unexpected("BlitAlphaStretched");
    }
    // The comma operator records the call first and then yields false as the result.
    bool GrabScreen(GrabCallback) override { return Unexpected("GrabScreen"), false; }
    bool GrabFrontBuffer() override { return Unexpected("GrabFrontBuffer"), false; }
    void SetTransparentColor(bool, uint8_t, uint8_t, uint8_t) override { Unexpected("SetTransparentColor"); }
    void SetTextureWrap(bool) override { Unexpected("SetTextureWrap"); }
    bool SaveScreenshot(const char*, int, int, int) override { return Unexpected("SaveScreenshot"), false; }
    bool MakeFromPixels(uint32_t*, int, int, bool) override { return Unexpected("MakeFromPixels"), false; }
    void UploadPixels() override { Unexpected("UploadPixels"); }
    void SelectTexture() override { Unexpected("SelectTexture"); }

private:
    void Record(const char* name, float a, float b, float c, float d, int x, int y) {
        PictureCall call;
        call.name = name;
        call.a = a;
        call.b = b;
        call.c = c;
        call.d = d;
        call.x = x;
        call.y = y;
        log_->push_back(call);
    }
    void Unexpected(const char* name) {
        PictureCall call;
        // The prefix keeps these entries from being taken for expected ones when a test filters or
        // compares by name.
        call.name = std::string("unexpected ") + name;
        log_->push_back(call);
    }
    std::vector<PictureCall>* log_;
    bool* destroyed_;
};
