// JPEG files through libjpeg: baseline and progressive, colour and grey.
// libjpeg's own error handler ends the process; ours returns to the call
// instead, so a damaged file gives an empty image. A file that ends early
// (libjpeg would pad it with grey) counts as damaged too. CMYK files are
// refused. Written at quality 90 without chroma subsampling.

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/imaging/codecs.h"

namespace imaging {
namespace {

constexpr int kQuality = 90;

// A Huffman-coded scan spends at least one bit per 8 x 8 block of a
// component, and subsampling stretches a block over at most 16 times its
// pixels; a header asking for more pixels than that of the file is damaged.
// An arithmetic-coded scan can spend less, and libjpeg's arithmetic decoder
// fills the data a short file lacks without a warning, so the same bound
// holds for it too: no real picture is that close to empty, and without it
// a file of a few hundred bytes would ask for a 16384 x 16384 picture.
constexpr uint64_t kPixelsPerByte = 64 * 16 * 8;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    bool endedEarly;
};

void OnError(j_common_ptr codec) { longjmp(reinterpret_cast<ErrorManager*>(codec->err)->jump, 1); }

// Warnings are not shown; the one that says the data ended early is noted.
void OnMessage(j_common_ptr codec, int level) {
    if (level >= 0) return;
    ErrorManager* err = reinterpret_cast<ErrorManager*>(codec->err);
    if (err->base.msg_code == JWRN_JPEG_EOF) err->endedEarly = true;
    ++err->base.num_warnings;
}

void Install(ErrorManager& err) {
    jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.endedEarly = false;
}

// The decoding steps that may jump back on an error; everything they change
// lives outside this frame.
bool ReadJpeg(jpeg_decompress_struct& codec, ErrorManager& err, const uint8_t* data, size_t size, CxImage& image,
              std::vector<uint8_t>& greyRow) {
    if (setjmp(err.jump)) return false;
    jpeg_mem_src(&codec, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&codec, TRUE) != JPEG_HEADER_OK) return false;
    const uint64_t w = codec.image_width, h = codec.image_height;
    if (w == 0 || h == 0 || w > kImageMaxSide || h > kImageMaxSide) return false;
    if (w * h > uint64_t(size) * kPixelsPerByte) return false;
    const bool grey = codec.num_components == 1;
    if (!grey && codec.jpeg_color_space != JCS_YCbCr && codec.jpeg_color_space != JCS_RGB) return false;
    codec.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    jpeg_start_decompress(&codec);
    if (codec.output_width != w || codec.output_height != h) return false;
    if (!AllocateImage(image, w, h)) return false;
    greyRow.resize(grey ? w : 0);
    while (codec.output_scanline < codec.output_height) {
        const uint32_t y = uint32_t(h - 1 - codec.output_scanline);
        RGBQUAD* row = &PixelAt(image, 0, y);
        JSAMPROW target = grey ? greyRow.data() : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&codec, &target, 1) != 1) return false;
        if (grey)
            for (uint64_t x = 0; x < w; ++x) row[x] = RGBQUAD{greyRow[x], greyRow[x], greyRow[x], 255};
        if (err.endedEarly) return false;
    }
    jpeg_finish_decompress(&codec);
    if (err.endedEarly) return false;
    image.bpp = grey ? 8 : 24;
    image.colorType = grey ? COLORTYPE_PALETTE : COLORTYPE_COLOR;
    image.hasAlpha = false;
    return true;
}

bool WriteJpeg(jpeg_compress_struct& codec, ErrorManager& err, FILE* file, const CxImage& image) {
    if (setjmp(err.jump)) return false;
    jpeg_stdio_dest(&codec, file);
    codec.image_width = image.width;
    codec.image_height = image.height;
    codec.input_components = 4;
    codec.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, kQuality, TRUE);
    // Chroma at full size: screenshots of sprites are all sharp colour edges.
    codec.comp_info[0].h_samp_factor = codec.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        const size_t y = image.height - 1 - codec.next_scanline;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<RGBQUAD*>(&image.pixels[y * image.width]));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    return true;
}

}  // namespace

bool DecodeJpeg(CxImage& image, const uint8_t* data, size_t size) {
    jpeg_decompress_struct codec;
    ErrorManager err;
    Install(err);
    codec.err = &err.base;
    jpeg_create_decompress(&codec);
    std::vector<uint8_t> greyRow;
    const bool ok = ReadJpeg(codec, err, data, size, image, greyRow);
    jpeg_destroy_decompress(&codec);
    return ok;
}

bool EncodeJpeg(const CxImage& image, FILE* file) {
    jpeg_compress_struct codec;
    ErrorManager err;
    Install(err);
    codec.err = &err.base;
    jpeg_create_compress(&codec);
    const bool ok = WriteJpeg(codec, err, file, image);
    jpeg_destroy_compress(&codec);
    return ok;
}

}  // namespace imaging
