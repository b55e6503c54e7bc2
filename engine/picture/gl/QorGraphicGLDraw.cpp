// The OpenGL picture's drawing: immediate-mode quads, lines and points in
// the window's bottom-left projection, the blend modes and the tint, the two
// screen grabs and screenshot files.

#include <algorithm>
#include <cstdlib>

#include "engine/picture/gl/QorGraphicGL.h"
#include "platform/imaging/imaging.h"

namespace {

// Draws the picture's texture and plain shapes in immediate mode, and copies the window's pixels
// back into textures and image files. Textured draws return at once while textureName is 0;
// otherwise they bind the texture, set blending and colour, and send one quad. SetBlendMode and
// SetTint only store values, which reach OpenGL when a later draw calls BlendOn or TintColour. The
// untextured draws switch texturing off and set BoundTexture to -1, while a grab binds a new
// texture and records its name there. SaveScreenshot builds on the rest: it grabs into a temporary
// picture, may draw that scaled, reads the result and then repaints the window.
int ScreenHeight() { return ScreenSize.height; }

}  // namespace

// ---------------------------------------------------------------- settings

void QorGraphicGL::SetBlendMode(int mode) {
    // An unlisted mode keeps the factors already stored. BlendAdditive weighs the destination by
    // its own alpha, so what it adds to depends on the alpha held in the frame buffer.
    switch (mode) {
        case BlendAdditive: blendSource = GL_SRC_ALPHA; blendDestination = GL_DST_ALPHA; break;
        case BlendAlpha: blendSource = GL_SRC_ALPHA; blendDestination = GL_ONE_MINUS_SRC_ALPHA; break;
        case BlendPremultiplied: blendSource = GL_ONE; blendDestination = GL_ONE_MINUS_SRC_ALPHA; break;
        case BlendErase: blendSource = GL_ZERO; blendDestination = GL_ONE_MINUS_SRC_ALPHA; break;
        default: break;
    }
}

// Exact white at full alpha means no tint, and the stored components then stay as they were. The
// test runs before the limiting, so (2, 2, 2, 2) is stored as all ones with the tint on.
void QorGraphicGL::SetTint(float r, float g, float b, float a) {
    if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
        tintOn = false;
        return;
    }
    auto clamp = [](float v) { return v > 1.0f ? 1.0f : (v < 0.0f ? 0.0f : v); };
    tintRed = clamp(r);
    tintGreen = clamp(g);
    tintBlue = clamp(b);
    tintAlpha = clamp(a);
    tintOn = true;
}

// The factors are set again on each call because the untextured draws load their own pair into the
// same OpenGL state.
void QorGraphicGL::BlendOn() {
    glEnable(GL_BLEND);
    glBlendFunc(blendSource, blendDestination);
}

// Only one argument counts in each case: factor scales the tint's alpha, whiteAlpha applies when
// no tint is set. With a tint alpha of 0.5 and a factor of 0.5 the picture draws at 0.25.
void QorGraphicGL::TintColour(float factor, float whiteAlpha) {
    if (tintOn) glColor4f(tintRed, tintGreen, tintBlue, tintAlpha * factor);
    else glColor4f(1.0f, 1.0f, 1.0f, whiteAlpha);
}

// ---------------------------------------------------------------- quads

void QorGraphicGL::RectangleQuad(int x, int y, float sx1, float sy1, float sx2, float sy2, bool flipX, bool flipY) {
    // Source rectangles are in texels and are divided by the texture's side, not the picture's. An
    // 800x600 grab sits in a 1024 texture, so its right edge is 800 / 1024 = 0.78125. The divisors
    // are nonzero only once a texture exists, which the callers check first.
    const float s1 = sx1 / textureWidth, s2 = sx2 / textureWidth;
    const float t1 = sy1 / textureHeight, t2 = sy2 / textureHeight;
    // The size on screen is the source size cut to whole pixels: a source from 0.5 to 10 gives a
    // width of 9.
    const int w = static_cast<int>(sx2 - sx1), hs = static_cast<int>(sy2 - sy1);
    // Texture coordinates of the corners top-left, bottom-left,
    // bottom-right, top-right for each pair of flips.
    float tl[2], bl[2], br[2], tr[2];
    auto set = [](float* c, float s, float t) {
        c[0] = s;
        c[1] = t;
    };
    // A flip exchanges texture coordinates and leaves the vertices alone, so the quad keeps its
    // place and its winding.
    if (!flipX && !flipY) {
        set(tl, s1, t1); set(bl, s1, t2); set(br, s2, t2); set(tr, s2, t1);
    } else if (flipX && flipY) {
        set(tl, s2, t2); set(bl, s2, t1); set(br, s1, t1); set(tr, s1, t2);
    } else if (flipX) {
        set(tl, s2, t1); set(bl, s2, t2); set(br, s1, t2); set(tr, s1, t1);
    } else {
        set(tl, s1, t2); set(bl, s1, t1); set(br, s2, t1); set(tr, s2, t2);
    }
    glBegin(GL_QUADS);
    glTexCoord2f(tl[0], tl[1]);
    glVertex3i(x, y, 0);
    glTexCoord2f(bl[0], bl[1]);
    glVertex3i(x, y - hs, 0);
    glTexCoord2f(br[0], br[1]);
    glVertex3i(x + w, y - hs, 0);
    glTexCoord2f(tr[0], tr[1]);
    glVertex3i(x + w, y, 0);
    glEnd();
}

void QorGraphicGL::StretchedQuad(float x1, float y1, float x2, float y2, float sx1, float sy1, float sx2, float sy2) {
    const float s1 = sx1 / textureWidth, s2 = sx2 / textureWidth;
    const float t1 = sy1 / textureHeight, t2 = sy2 / textureHeight;
    glPushMatrix();
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t1);
    // Corners are cut toward zero, so a centred quad with a half width of 2.5 runs from -2 to 2, 4
    // pixels wide instead of 5.
    glVertex3i(static_cast<int>(x1), static_cast<int>(y1), 0);
    glTexCoord2f(s1, t2);
    glVertex3i(static_cast<int>(x1), static_cast<int>(y2), 0);
    glTexCoord2f(s2, t2);
    glVertex3i(static_cast<int>(x2), static_cast<int>(y2), 0);
    glTexCoord2f(s2, t1);
    glVertex3i(static_cast<int>(x2), static_cast<int>(y1), 0);
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------- textured draws

void QorGraphicGL::Blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX, bool flipY) {
    if (!textureName) return;
    BindPictureTexture();
    // With blending off the texels replace what is on screen, so neither the texture's alpha nor
    // the tint's makes this draw translucent.
    glDisable(GL_BLEND);
    TintColour(1.0f, 1.0f);
    const int16_t y = static_cast<int16_t>(ScreenHeight() - dy);
    glPushMatrix();
    RectangleQuad(dx, y, sx1, sy1, sx2, sy2, flipX, flipY);
    glPopMatrix();
}

void QorGraphicGL::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                             bool flipY) {
    if (!textureName) return;
    BindPictureTexture();
    BlendOn();
    const int16_t y = static_cast<int16_t>(ScreenHeight() - dy);
    TintColour(1.0f, 1.0f);
    glPushMatrix();
    RectangleQuad(dx, y, sx1, sy1, sx2, sy2, flipX, flipY);
    glPopMatrix();
}

void QorGraphicGL::BlitRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                float zoom, bool flipX, bool flipY) {
    // A zoom of 0 would shrink the quad to nothing, so it is skipped before any matrix is pushed.
    if (!textureName || zoom == 0.0f) return;
    const float hw = (sx2 - sx1) / 2.0f, hh = (sy2 - sy1) / 2.0f;
    const int16_t y = static_cast<int16_t>(ScreenHeight() - dy);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL applies these to the vertices in reverse order: scale, rotate, then move to the
    // centre of the target. A 64x32 source at (100, 50) in a window 600 high has y = 550 and its
    // centre at (132, 534). A positive angle turns counter-clockwise on screen.
    glTranslatef(dx + hw, y - hh, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glScalef(zoom, zoom, 0.0f);
    BindPictureTexture();
    glDisable(GL_BLEND);
    TintColour(1.0f, 1.0f);
    glPushMatrix();
    // The quad is placed around the origin, so rotation and zoom work about the picture's middle.
    // Its top-left corner is cut to whole units: a width of 5 runs from -2 to 3.
    RectangleQuad(static_cast<int16_t>(static_cast<int>(-hw)), static_cast<int16_t>(static_cast<int>(hh)), sx1, sy1,
                  sx2, sy2, flipX, flipY);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void QorGraphicGL::BlitAlphaRotoZoom(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                                     float zoom, float alpha, bool flipX, bool flipY) {
    if (!textureName || zoom == 0.0f || alpha <= 0.0f) return;
    const float hw = (sx2 - sx1) / 2.0f, hh = (sy2 - sy1) / 2.0f;
    const int16_t y = static_cast<int16_t>(ScreenHeight() - dy);
    glPushMatrix();
    // Without rotation or zoom the quad is placed directly at whole pixels. The centred path would
    // shift odd sizes by half a pixel: a width of 5 at x = 10 has its centre at 12.5 and would
    // start at 10.5.
    const bool transformed = angle != 0.0f || zoom != 1.0f;
    if (transformed) {
        glTranslatef(dx + hw, y - hh, 0.0f);
        if (angle != 0.0f) glRotatef(angle, 0.0f, 0.0f, 1.0f);
        if (zoom != 1.0f) glScalef(zoom, zoom, 0.0f);
    }
    TintColour(alpha, alpha);
    BindPictureTexture();
    BlendOn();
    glPushMatrix();
    if (transformed)
        RectangleQuad(static_cast<int16_t>(static_cast<int>(-hw)), static_cast<int16_t>(static_cast<int>(hh)), sx1,
                      sy1, sx2, sy2, flipX, flipY);
    else
        RectangleQuad(dx, y, sx1, sy1, sx2, sy2, flipX, flipY);
    glPopMatrix();
    // The colour is OpenGL state that outlives the call, so it goes back to white to keep this
    // alpha out of later draws that set no colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void QorGraphicGL::BlitAlphaStretched(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                      float dy2, float alpha, float angle) {
    if (!textureName) return;
    BindPictureTexture();
    BlendOn();
    // The half sizes must be taken before the y values are turned over, or hh would change sign.
    // With dy1 = 100, dy2 = 200 and a window height of 600, hh is 50, dy1 becomes 500 and the
    // centre lies at 450.
    const float hw = (dx2 - dx1) / 2.0f, hh = (dy2 - dy1) / 2.0f;
    dy1 = ScreenHeight() - dy1;
    dy2 = ScreenHeight() - dy2;
    // A negative alpha draws as 1 (without a tint).
    TintColour(alpha, alpha >= 0.0f && alpha != 1.0f ? alpha : 1.0f);
    glPushMatrix();
    if (angle != 0.0f) {
        glTranslatef(dx1 + hw, dy1 - hh, 0.0f);
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        StretchedQuad(-hw, hh, hw, -hh, sx1, sy1, sx2, sy2);
    } else {
        StretchedQuad(dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void QorGraphicGL::BlitQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                            float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4) {
    if (!textureName) return;
    BindPictureTexture();
    BlendOn();
    TintColour(1.0f, 1.0f);
    // Source corner k belongs to target corner k, and the corners must run around the outline in
    // order, or the quad crosses itself.
    const float sx[4] = {sx1, sx2, sx3, sx4}, sy[4] = {sy1, sy2, sy3, sy4};
    const float dx[4] = {dx1, dx2, dx3, dx4}, dy[4] = {dy1, dy2, dy3, dy4};
    const int h = ScreenHeight();
    glPushMatrix();
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
        glTexCoord2f(sx[k] / textureWidth, sy[k] / textureHeight);
        glVertex3i(static_cast<int>(dx[k]), static_cast<int>(h - dy[k]), 0);
    }
    glEnd();
    glPopMatrix();
}

// texMax counts whole textures, not texels: 4 lays the texture four times in each direction,
// provided its wrap mode is set to repeat. The tint is not used; the colour is plain white.
void QorGraphicGL::DrawTiled(int16_t x, int16_t y, int16_t w, int16_t h, float texMax, float angle) {
    if (!textureName) return;
    // Integer halves make odd sizes one pixel smaller: w = 101 gives hw = 50 and a quad 100 wide.
    const int hw = w / 2, hh = h / 2;
    glDisable(GL_BLEND);
    const int16_t top = static_cast<int16_t>(ScreenHeight() - y);
    BindPictureTexture();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(static_cast<float>(x + hw), static_cast<float>(top - hh), 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3i(-hw, hh, 0);
    glTexCoord2f(0.0f, texMax);
    glVertex3i(-hw, -hh, 0);
    glTexCoord2f(texMax, texMax);
    glVertex3i(hw, -hh, 0);
    glTexCoord2f(texMax, 0.0f);
    glVertex3i(hw, hh, 0);
    glEnd();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---------------------------------------------------------------- untextured draws

void QorGraphicGL::FillRectangle(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    y1 = ScreenHeight() - y1;
    y2 = ScreenHeight() - y2;
    // Texturing goes off here, so the record of the bound texture is set to a value that stands
    // for no picture.
    BoundTexture = -1;
    glDisable(GL_TEXTURE_2D);
    // Only a translucent fill needs blending, and it uses its own factors instead of those stored
    // by SetBlendMode.
    if (a != 1.0f) {
        glEnable(GL_BLEND);
        glColor4f(r, g, b, a);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
        glColor3f(r, g, b);
    }
    glBegin(GL_QUADS);
    glVertex3i(static_cast<int>(x1), static_cast<int>(y1), 0);
    glVertex3i(static_cast<int>(x2), static_cast<int>(y1), 0);
    glVertex3i(static_cast<int>(x2), static_cast<int>(y2), 0);
    glVertex3i(static_cast<int>(x1), static_cast<int>(y2), 0);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void QorGraphicGL::DrawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    BoundTexture = -1;
    y1 = ScreenHeight() - y1;
    y2 = ScreenHeight() - y2;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    glBegin(GL_LINES);
    // Unlike the quads, line ends keep their fractions.
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void QorGraphicGL::PlotPixel(float x, float y, float r, float g, float b, float a) {
    BoundTexture = -1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    glBegin(GL_POINTS);
    glVertex2d(static_cast<double>(x), static_cast<double>(ScreenHeight() - y));
    glEnd();
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---------------------------------------------------------------- grabs and screenshots

bool QorGraphicGL::GrabBuffer(GLenum buffer, GrabCallback callback, bool keyed, GLint internalFormat,
                              bool blend) {
    const int ws = ScreenSize.width > 0 ? ScreenSize.width : 0;
    const int h = ScreenSize.height > 0 ? ScreenSize.height : 0;
    // The smallest power of two that holds both dimensions: 800x600 gives 4, 8 and so on up to
    // 1024.
    const int side = [&] {
        int s = 4;
        while (s < std::max(ws, h)) s *= 2;
        return s;
    }();
    // The extra 4 bytes keep the request above zero for an empty window, where a null result could
    // be mistaken for a failure.
    auto* screen = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(ws) * static_cast<size_t>(h) * 4u + 4u, 1));
    auto* texels = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(side) * static_cast<size_t>(side) * 4u, 1));
    // Both buffers are obtained before the old texture is deleted, so running out of memory leaves
    // the picture as it was.
    if (!screen || !texels) {
        std::free(screen);
        std::free(texels);
        return false;
    }
    textureWidth = textureHeight = static_cast<float>(side);
    DeleteTexture();
    keptPixels = nullptr;

    glReadBuffer(buffer);
    // Four bytes per pixel make each row a multiple of 4, so OpenGL's default pack alignment adds
    // no padding and the index below can use ws * 4 bytes per row.
    glReadPixels(0, 0, ws, h, GL_RGBA, GL_UNSIGNED_BYTE, screen);
    const bool key = keyed && colourKey.on;
    for (int r = 0; r < h; ++r) {
        for (int x = 0; x < ws; ++x) {
            const uint8_t* p = screen + (static_cast<size_t>(r) * static_cast<size_t>(ws) + static_cast<size_t>(x)) * 4u;
            int red = p[0], green = p[1], blue = p[2];
            // The callback can change the colour through its pointers. It gets r counted from the
            // bottom row, and the colour key is tested on the values it leaves.
            if (callback) callback(static_cast<unsigned>(x), static_cast<unsigned>(r), &red, &green, &blue);
            // glReadPixels delivers the bottom row first, while texel row 0 is the picture's top.
            // With h = 600, row 0 goes to texel row 599 and row 599 to texel row 0.
            uint8_t* t =
                texels + (static_cast<size_t>(h - 1 - r) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4u;
            t[0] = static_cast<uint8_t>(red);
            t[1] = static_cast<uint8_t>(green);
            t[2] = static_cast<uint8_t>(blue);
            t[3] = key && colourKey.Hides(t[0], t[1], t[2]) ? 0 : 255;
        }
    }

    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    glGenTextures(1, &textureName);
    glBindTexture(GL_TEXTURE_2D, textureName);
    BoundTexture = static_cast<int32_t>(textureName);
    if (blend) BlendOn();
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // OpenGL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
    // setting the texture would be incomplete and would not be drawn.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // The picture's size is the window's, while textureWidth and textureHeight hold the padded
    // side used to scale texture coordinates.
    pictureWidth = static_cast<float>(ws);
    pictureHeight = static_cast<float>(h);
    std::free(screen);
    std::free(texels);
    return true;
}

// The back buffer is grabbed with the colour key applied and an alpha channel to hold it, and
// blending stays enabled afterwards.
bool QorGraphicGL::GrabScreen(GrabCallback callback) { return GrabBuffer(GL_BACK, callback, true, GL_RGBA8, true); }

// GL_RGB stores no alpha, so this grab is opaque; it takes neither the colour key nor a callback.
bool QorGraphicGL::GrabFrontBuffer() { return GrabBuffer(GL_FRONT, nullptr, false, GL_RGB, false); }

bool QorGraphicGL::SaveScreenshot(const char* file, int format, int width, int height) {
    const int ws = ScreenSize.width, h = ScreenSize.height;
    QorGraphicGL* grab = new QorGraphicGL;
    grab->GrabScreen(nullptr);
    if (width > 0 && height > 0) {
        // Never larger than the window, so that nothing is read outside it.
        width = std::min(width, static_cast<int>(ws));
        height = std::min(height, static_cast<int>(h));
        // The scaled copy goes to the window's bottom-left corner, where glReadPixels starts. For
        // 200x150 in an 800x600 window the target runs from y = 450 to 600, which is 150 down to 0
        // in OpenGL's coordinates.
        grab->BlitAlphaStretched(0, 0, ws, h, 0, static_cast<float>(h - height), static_cast<float>(width),
                                 static_cast<float>(h), 1.0f, 0.0f);
    } else {
        width = ws;
        height = h;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Widening to size_t before multiplying keeps the byte count from overflowing an int.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    auto* pixels = static_cast<uint8_t*>(std::malloc(bytes + 4u));
    if (!pixels) {
        delete grab;
        return false;
    }
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Exchanges red and blue in each pixel, turning RGBA into the blue-first order of Windows
    // bitmaps.
    for (size_t i = 0; i < bytes; i += 4) std::swap(pixels[i], pixels[i + 2]);

    // An unlisted format leaves code at 0, and no file is written.
    uint32_t code = 0;
    switch (format) {
        case ScreenshotBMP: code = CXIMAGE_FORMAT_BMP; break;
        case ScreenshotJPEG: code = CXIMAGE_FORMAT_JPG; break;
        case ScreenshotTGA: code = CXIMAGE_FORMAT_TGA; break;
        case ScreenshotPNG: code = CXIMAGE_FORMAT_PNG; break;
        default: break;
    }
    CxImage* image = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
    ImageFromPixels(image, pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32,
                    static_cast<uint32_t>(width) * 4u, false);
    if (code) SaveImage(image, file, code);
    delete image;
    std::free(pixels);

    // Repaints the window from the grab, covering any scaled copy drawn above. It must come before
    // the delete, since the grab holds the only copy of the earlier contents.
    grab->Blit(0, 0, ws, h, 0, 0, false, false);
    delete grab;
    return true;
}
