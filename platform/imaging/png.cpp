// PNG files through libpng: every colour type and depth, tRNS, interlacing,
// decoded to 8-bit blue, green, red, alpha without gamma correction, so the
// stored values come out as they are. Written as 8-bit RGBA (RGB for an
// image without alpha).

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/imaging/codecs.h"

namespace imaging {
namespace {

// Deflate expands a byte to at most 1032 bytes; a header asking for more
// pixel data than that of the whole file is damaged.
constexpr uint64_t kInflateRatio = 1032;

// libpng allocates an ancillary chunk's whole stated length before reading
// it (sPLT, tEXt, zTXt, iTXt, pCAL, sCAL, eXIf), whatever its chunk limits
// say, so a chunk that claims more bytes than the file holds is refused
// before libpng sees the file: no chunk can be longer than the file.
bool ChunksFitTheFile(const uint8_t* data, size_t size) {
    constexpr size_t kSignature = 8, kHeader = 8, kChecksum = 4;
    size_t pos = kSignature;
    while (pos + kHeader <= size) {
        const uint64_t length = uint64_t(data[pos]) << 24 | uint64_t(data[pos + 1]) << 16 |
                                uint64_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length > size - pos - kHeader) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
        pos += size_t(length) + kHeader + kChecksum;
    }
    return true;
}

struct MemoryFile {
    const uint8_t* data;
    size_t size, pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    MemoryFile* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (length > file->size - file->pos) png_error(png, "truncated file");
    memcpy(out, file->data + file->pos, length);
    file->pos += length;
}

// libpng's own handlers print; errors return to the setjmp of the call.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The decoding steps that may jump back on an error. Everything they
// change lives outside this frame, so nothing is lost by the jump.
bool ReadPng(png_structp png, png_infop info, MemoryFile& file, CxImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &file, ReadFromMemory);
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, info);
    png_uint_32 w, h;
    int depth, colourType, interlace;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    const uint64_t rowBytes = (uint64_t(w) * png_get_channels(png, info) * depth + 7) / 8 + 1;
    if (rowBytes * h > uint64_t(file.size) * kInflateRatio) return false;

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) return false;

    if (!AllocateImage(image, w, h)) return false;
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(&PixelAt(image, 0, h - 1 - y));
    png_read_image(png, rows.data());

    image.hasAlpha = alpha;
    if (alpha) {
        image.bpp = 32;
        image.colorType = COLORTYPE_ALPHA;
    } else if (colourType == PNG_COLOR_TYPE_PALETTE) {
        image.bpp = depth == 2 ? 4 : unsigned(depth);
        image.colorType = COLORTYPE_PALETTE;
    } else if (colourType == PNG_COLOR_TYPE_GRAY) {
        image.bpp = 8;
        image.colorType = COLORTYPE_PALETTE;
    } else {
        image.bpp = 24;
        image.colorType = COLORTYPE_COLOR;
    }
    return true;
}

bool WritePng(png_structp png, png_infop info, FILE* file, const CxImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, image.hasAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    if (!image.hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    rows.resize(image.height);
    for (uint32_t y = 0; y < image.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(
            const_cast<RGBQUAD*>(&image.pixels[size_t(image.height - 1 - y) * image.width]));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(CxImage& image, const uint8_t* data, size_t size) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0 || !ChunksFitTheFile(data, size)) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        MemoryFile file{data, size, 0};
        std::vector<png_bytep> rows;
        ok = ReadPng(png, info, file, image, rows);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return ok;
}

bool EncodePng(const CxImage& image, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        std::vector<png_bytep> rows;
        ok = WritePng(png, info, file, image, rows);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

}  // namespace imaging
