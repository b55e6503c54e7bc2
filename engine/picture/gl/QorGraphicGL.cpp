// The OpenGL picture: its module state, loading files into textures,
// pictures made from pixel arrays, freeing and the texture settings.

#include "engine/picture/gl/QorGraphicGL.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/system/SystemServices.h"
#include "platform/imaging/imaging.h"

// Turns picture files and caller-owned pixel arrays into OpenGL textures and keeps track of which
// texture is bound. LoadPicture decodes a file into a square RGBA buffer and uploads it;
// MakeFromPixels uploads the caller's array directly and remembers it, so that UploadPixels can
// send it again after changes. Both go through GenerateBoundTexture, and the later calls bind
// through BindPictureTexture, which skips the bind when BoundTexture already names the picture. An
// OpenGL context must be current for the loading and texture calls, and SetScreenSize is expected
// before the first picture is constructed.
QorScreenSize ScreenSize = {0, 0, 0};
int32_t BoundTexture = -1;

namespace {

// The side of a square power-of-two texture holding a w x h picture.
int TextureSide(int w, int h) {
    // Starts at 4, so that is the smallest side: 3 x 2 gives 4, 256 x 100 gives 256 and 300 x 200
    // gives 512.
    int side = 4;
    const int larger = w > h ? w : h;
    while (side < larger) side *= 2;
    return side;
}

// The largest side the context takes, within the engine's bound.
int MaxTextureSide() {
    // Stays 0 if the query writes nothing, and then the engine's bound is used. A context limit of
    // 4096 gives 4096, one of 16384 gives 8192.
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    return max > 0 && max < kMaxTextureSide ? max : kMaxTextureSide;
}

// Changes the currently bound texture, so the picture must be bound first. The minifying filter
// must be one without mipmaps, because only level 0 is uploaded.
void SetFilter(GLenum filter) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(filter));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(filter));
}

void SetWrap(GLint mode) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

}  // namespace

void SetScreenSize(short width, short height, short depth) {
    ScreenSize.width = width;
    ScreenSize.height = height;
    ScreenSize.depth = depth;
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void AllowTextureRectangle(bool) {}

QorGraphicGL::QorGraphicGL() {
    // Only a warning: the picture is constructed all the same.
    if (ScreenSize.width == 0)
        ShowMessage("Screen Dimensions not specified, you will not see anything", "QorGraphicGL::SetScreenSize Not Called!");
    pictureWidth = pictureHeight = 0.0f;
    textureWidth = textureHeight = 0.0f;
    SetBlendMode(BlendAlpha);
    colourKey.on = false;
    keptPixels = nullptr;
    wrap = false;
    tintOn = false;
    textureName = 0;
}

QorGraphicGL::~QorGraphicGL() { FreePicture(); }

bool QorGraphicGL::LoadPicture(const char* file, bool highColour, bool alpha) {
    FreePicture();
    CxImage* image = LoadPictureFile(file, PictureNameCase::LowerCased);
    if (!image) return false;
    const int w = static_cast<uint16_t>(image->GetWidth());
    const int h = static_cast<uint16_t>(image->GetHeight());
    // The image's alpha is kept apart from its colour depth, so a 24-bit image with alpha is
    // raised to 32 here to make the loop below read it.
    int bits = static_cast<uint8_t>(image->GetBpp());
    if (ImageColorType(image) == COLORTYPE_ALPHA) bits = 32;

    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const int side = TextureSide(w, h);
    // Checked before anything is allocated or generated: a picture 8193 wide would need side 16384
    // and is refused, leaving the picture empty.
    if (side > MaxTextureSide()) {
        delete image;
        return false;
    }
    const size_t sideBytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4u;
    // Zeroed memory makes the texels to the right of and below the picture transparent black.
    auto* buffer = static_cast<uint8_t*>(std::calloc(sideBytes, 1));
    if (!buffer) {
        delete image;
        return false;
    }
    pictureWidth = static_cast<float>(w);
    pictureHeight = static_cast<float>(h);
    textureWidth = textureHeight = static_cast<float>(side);

    const bool withAlpha = bits == 32;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            RGBQUAD p = ImagePixel(image, x, h - 1 - y, withAlpha);
            uint8_t a = withAlpha ? p.rgbReserved : 255;
            if (colourKey.Hides(p.rgbRed, p.rgbGreen, p.rgbBlue)) a = 0;
            // Four bytes per texel, rows of the full side: with side 512, x = 2, y = 1 starts at
            // byte (512 + 2) * 4 = 2056.
            uint8_t* texel = buffer + (static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4u;
            texel[0] = p.rgbRed;
            texel[1] = p.rgbGreen;
            texel[2] = p.rgbBlue;
            texel[3] = a;
        }
    }
    delete image;

    GenerateBoundTexture();
    // The buffer is RGBA either way; the flags choose only what OpenGL stores: with or without
    // alpha, and 8 bits per channel or a precision left to the driver.
    GLint internalFormat = alpha ? (highColour ? GL_RGBA8 : GL_RGBA) : (highColour ? GL_RGB8 : GL_RGB);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    // Needed after each upload, since a new texture's default minifying filter expects mipmaps. It
    // also means linear filtering has to be asked for again after a load.
    SetLinearFiltering(false);
    SetWrap(wrap ? GL_REPEAT : GL_CLAMP);
    // OpenGL has copied the texels by the time glTexImage2D returns.
    std::free(buffer);
    return true;
}

// A new texture name, bound and remembered as the bound texture, with
// texturing on.
void QorGraphicGL::GenerateBoundTexture() {
    glLoadIdentity();
    glGenTextures(1, &textureName);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    BoundTexture = static_cast<int32_t>(textureName);
}

bool QorGraphicGL::MakeFromPixels(uint32_t* pixels, int width, int height, bool highColour) {
    if (!pixels || width <= 0 || height <= 0) return false;
    DeleteTexture();
    if (colourKey.on) {
        // Built in the array's own layout, red lowest: red 255, green 0, blue 255 gives 0xFF00FF.
        // The comparison masks alpha out, so a pixel matches whatever its alpha.
        const uint32_t key = static_cast<uint32_t>(colourKey.red) + static_cast<uint32_t>(colourKey.green) * 256u +
                             static_cast<uint32_t>(colourKey.blue) * 65536u;
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        // Writes into the caller's array: matching pixels lose their colour as well as their
        // alpha.
        for (size_t i = 0; i < count; ++i)
            if ((pixels[i] & 0xFFFFFFu) == key) pixels[i] = 0;
    }
    // Borrowed, not copied: the array must stay alive as long as UploadPixels may be called on
    // this picture.
    keptPixels = pixels;
    glLoadIdentity();
    glFlush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    pictureWidth = static_cast<float>(width);
    pictureHeight = static_cast<float>(height);
    textureWidth = static_cast<float>(width);
    textureHeight = static_cast<float>(height);

    GenerateBoundTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, highColour ? GL_RGBA8 : GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    SetLinearFiltering(false);
    SetWrap(GL_CLAMP);
    return true;
}

// Sends the whole kept array again into the existing texture. Pictures loaded from a file have no
// kept array, so the call does nothing for them.
void QorGraphicGL::UploadPixels() {
    if (!keptPixels || !textureName) return;
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    BindPictureTexture();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(pictureWidth), static_cast<GLsizei>(pictureHeight),
                    GL_RGBA, GL_UNSIGNED_BYTE, keptPixels);
}

void QorGraphicGL::DeleteTexture() {
    if (textureName) glDeleteTextures(1, &textureName);
    textureName = 0;
}

void QorGraphicGL::FreePicture() {
    DeleteTexture();
    // Only forgets the array; freeing it is up to the caller.
    keptPixels = nullptr;
    pictureWidth = pictureHeight = 0.0f;
}

float QorGraphicGL::GetPictureWidth() { return pictureWidth; }
float QorGraphicGL::GetPictureHeight() { return pictureHeight; }

void QorGraphicGL::SetTransparentColor(bool enable, uint8_t r, uint8_t g, uint8_t b) {
    colourKey.Set(enable, r, g, b);
}

void QorGraphicGL::SetLinearFiltering(bool linear) {
    // Without a texture the request is dropped, not remembered, so it has to follow the load.
    if (!textureName) return;
    BindPictureTexture();
    SetFilter(linear ? GL_LINEAR : GL_NEAREST);
}

void QorGraphicGL::SetTextureWrap(bool repeat) {
    // Remembered even without a texture: the next LoadPicture applies it.
    wrap = repeat;
    if (!textureName) return;
    BindPictureTexture();
    SetWrap(repeat ? GL_REPEAT : GL_CLAMP);
}

void QorGraphicGL::BindPictureTexture() {
    if (!textureName) return;
    // Saves a redundant bind. It holds only if whoever binds another texture or turns texturing
    // off also updates BoundTexture.
    if (BoundTexture == static_cast<int32_t>(textureName)) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    BoundTexture = static_cast<int32_t>(textureName);
}

void QorGraphicGL::SelectTexture() {
    // Enabled here explicitly, because BindPictureTexture returns early when the texture is
    // already bound and would then leave texturing as it was.
    glEnable(GL_TEXTURE_2D);
    BindPictureTexture();
}
