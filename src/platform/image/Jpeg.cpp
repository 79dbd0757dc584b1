#include <cairo.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "platform/image/Codecs.h"

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's extended colour spaces are needed (cairo's pixel layout)"
#endif

// libjpeg reports errors through a callback that must not return. We longjmp out of it back into
// a function that holds no C++ object with a destructor (only plain data in a job struct owned
// by its caller), which is the one way longjmp is well defined in C++.
namespace platform {

namespace {

// cairo's ARGB32 / RGB24 pixel is a native-endian 32-bit word.
constexpr J_COLOR_SPACE cairoWithAlpha = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE cairoNoAlpha = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// A progressive file can hold any number of scans, each a full pass over the coefficients.
constexpr int maxScans = 500;

struct JpegErrors {
    jpeg_error_mgr pub;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failJpeg(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings mean corrupt or missing data (libjpeg would fill in grey); a broken picture is an error.
void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) failJpeg(cinfo);
}

void watchScans(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > maxScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", maxScans);
        std::longjmp(errors->jump, 1);
    }
}

void useErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = failJpeg;
    errors.pub.emit_message = onJpegMessage;
}

struct DecodeJob {
    const std::uint8_t* data;
    std::size_t size;
    const ImageLimits* limits;
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress;
    JpegErrors errors;
    cairo_surface_t* surface;
    bool tooLarge;
};

bool fits(const DecodeJob& job) {
    auto w = std::uint64_t(job.cinfo.image_width), h = std::uint64_t(job.cinfo.image_height);
    return w > 0 && h > 0 && w <= std::uint64_t(job.limits->maxWidth) && h <= std::uint64_t(job.limits->maxHeight) &&
           w * h <= job.limits->maxPixels;
}

bool runDecode(DecodeJob& job) {
    job.cinfo.err = &job.errors.pub;
    useErrors(job.errors);
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&job.cinfo);
        if (job.surface) cairo_surface_destroy(job.surface);
        job.surface = nullptr;
        return false;
    }
    jpeg_create_decompress(&job.cinfo);
    jpeg_mem_src(&job.cinfo, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(&job.cinfo, TRUE);
    if (!fits(job)) {
        job.tooLarge = true;
        jpeg_destroy_decompress(&job.cinfo);
        return false;
    }
    job.progress.progress_monitor = watchScans;
    job.cinfo.progress = &job.progress;
    job.cinfo.out_color_space = cairoWithAlpha;
    jpeg_start_decompress(&job.cinfo);
    int width = static_cast<int>(job.cinfo.output_width), height = static_cast<int>(job.cinfo.output_height);
    job.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(job.surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(job.errors.message, sizeof job.errors.message, "out of memory");
        std::longjmp(job.errors.jump, 1);
    }
    unsigned char* pixels = cairo_image_surface_get_data(job.surface);
    int stride = cairo_image_surface_get_stride(job.surface);
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW row = pixels + std::size_t(job.cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&job.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&job.cinfo);
    jpeg_destroy_decompress(&job.cinfo);
    cairo_surface_mark_dirty(job.surface);
    return true;
}

struct EncodeJob {
    const unsigned char* pixels;
    int width;
    int height;
    int stride;
    int quality;
    jpeg_compress_struct cinfo;
    JpegErrors errors;
    unsigned char* out;
    unsigned long outSize;
};

bool runEncode(EncodeJob& job) {
    job.cinfo.err = &job.errors.pub;
    useErrors(job.errors);
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    jpeg_create_compress(&job.cinfo);
    jpeg_mem_dest(&job.cinfo, &job.out, &job.outSize);
    job.cinfo.image_width = static_cast<JDIMENSION>(job.width);
    job.cinfo.image_height = static_cast<JDIMENSION>(job.height);
    // Premultiplied colour without its alpha is the picture over black; RGB24's spare byte is ignored.
    job.cinfo.in_color_space = cairoNoAlpha;
    job.cinfo.input_components = 4;
    jpeg_set_defaults(&job.cinfo);
    jpeg_set_quality(&job.cinfo, job.quality, TRUE);
    jpeg_start_compress(&job.cinfo, TRUE);
    while (job.cinfo.next_scanline < job.cinfo.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<unsigned char*>(job.pixels + std::size_t(job.cinfo.next_scanline) * job.stride);
        jpeg_write_scanlines(&job.cinfo, &row, 1);
    }
    jpeg_finish_compress(&job.cinfo);
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

}  // namespace

namespace detail {

std::shared_ptr<BitmapData> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& error) {
    DecodeJob job{};
    job.data = bytes.data();
    job.size = bytes.size();
    job.limits = &limits;
    if (!runDecode(job)) {
        error = job.tooLarge ? sizeProblem(job.cinfo.image_width, job.cinfo.image_height, limits)
                             : std::string("JPEG: ") + job.errors.message;
        return nullptr;
    }
    return BitmapData::adopt(job.surface, true);
}

}  // namespace detail

std::vector<std::uint8_t> encodeJpeg(const BitmapData& bitmap, int quality) {
    std::vector<std::uint8_t> result;
    if (bitmap.disposed() || bitmap.width() == 0 || bitmap.height() == 0) return result;
    cairo_surface_flush(bitmap.surface());
    EncodeJob job{};
    job.pixels = cairo_image_surface_get_data(bitmap.surface());
    job.width = bitmap.width();
    job.height = bitmap.height();
    job.stride = cairo_image_surface_get_stride(bitmap.surface());
    job.quality = std::clamp(quality, 1, 100);
    // The buffer libjpeg grows is ours to free, also after a failure.
    if (runEncode(job)) result.assign(job.out, job.out + job.outSize);
    std::free(job.out);
    return result;
}

}  // namespace platform
