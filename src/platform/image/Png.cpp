/*
 * Reads and writes PNG through cairo's stream functions, with in-memory buffers in place of files.
 * decodePng checks the header by hand before cairo sees the data, then brings the surface to an
 * 8-bit format and gives it to BitmapData::adopt. encodePng collects the chunks cairo emits into a
 * vector.
 */
#include <cairo.h>

#include <cstring>
#include <new>

#include "platform/image/Codecs.h"

namespace platform {

namespace {

struct ReadCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    // Comparing with the bytes left, rather than adding length to pos, cannot overflow, since pos
    // never passes the end. A request for more than is left fails whole, with nothing copied.
    if (length > cursor->bytes.size() - cursor->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, cursor->bytes.data() + cursor->pos, length);
    cursor->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    // cairo calls this from C code, which an exception must not unwind through, so running out of
    // memory becomes a status.
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// PNG stores its numbers high byte first: 00 00 01 00 gives 256 on any machine.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::string pngFailure(cairo_status_t status) {
    switch (status) {
        case CAIRO_STATUS_READ_ERROR: return "PNG: truncated";
        // cairo reports every libpng error (bad checksum, bad compressed data) as this.
        case CAIRO_STATUS_NO_MEMORY: return "PNG: damaged data (or out of memory)";
        default: return std::string("PNG: ") + cairo_status_to_string(status);
    }
}

// Newer cairo loads 16-bit PNGs as float surfaces; everything here works on 8-bit ones.
cairo_surface_t* toEightBit(cairo_surface_t* surface) {
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) return surface;
    cairo_surface_t* converted = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(converted);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The source surface is released here, so the caller must go on with the returned pointer
    // only, which may be the same surface or a new one.
    cairo_surface_destroy(surface);
    return converted;
}

}  // namespace

namespace detail {

std::shared_ptr<BitmapData> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::string& error) {
    // Signature, then the IHDR chunk: length 13, type, width, height, ...
    constexpr std::size_t headerEnd = 8 + 8 + 13;
    if (bytes.size() < headerEnd) {
        error = "PNG: truncated header";
        return nullptr;
    }
    // After the 8 signature bytes come the chunk length at 8, its type at 12, the width at 16 and
    // the height at 20. The size check above keeps these reads in bounds.
    if (bigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
        error = "PNG: no header chunk";
        return nullptr;
    }
    // sizeProblem's empty string means the size fits, so error is also left empty for the decode
    // that follows.
    error = sizeProblem(bigEndian32(&bytes[16]), bigEndian32(&bytes[20]), limits);
    if (!error.empty()) return nullptr;

    ReadCursor cursor{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
    // cairo returns a surface object even on failure, so the status must be asked for, and the
    // failed surface is still destroyed.
    if (cairo_status_t status = cairo_surface_status(surface); status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = pngFailure(status);
        return nullptr;
    }
    // cairo keeps a copy of the file for vector backends; we only draw pixels.
    cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_PNG, nullptr, 0, nullptr, nullptr);
    surface = toEightBit(surface);
    bool transparent = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    return BitmapData::adopt(surface, transparent);
}

}  // namespace detail

std::vector<std::uint8_t> encodePng(const BitmapData& bitmap) {
    std::vector<std::uint8_t> out;
    if (bitmap.disposed() || bitmap.width() == 0 || bitmap.height() == 0) return out;
    // Drawing that cairo still holds back must reach the pixels before they are read.
    cairo_surface_flush(bitmap.surface());
    // A failed write may have appended some chunks already; clearing them keeps a partial PNG from
    // being returned.
    if (cairo_surface_write_to_png_stream(bitmap.surface(), appendChunk, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

}  // namespace platform
