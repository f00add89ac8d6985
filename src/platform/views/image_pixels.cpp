/*
 * Turns PNG or JPEG bytes, held in memory or read from an image's file, into cairo image surfaces
 * owned by SurfacePtr, and writes surfaces back out as PNG. The format is chosen by the leading
 * signature bytes: PNG goes through cairo's stream reader fed from a string_view cursor, JPEG
 * through libjpeg, whose fatal errors are turned into a longjmp back to runJpegDecoding. Failures
 * come back as nullptr or nullopt rather than as a surface in an error state.
 */
#include "platform/views/image_pixels.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <cairo.h>
#include <jpeglib.h>

#include "platform/storage/atomic_file.h"
#include "platform/views/image.h"

namespace platform {

namespace {

// Only the signature prefix is checked here; a truncated or corrupt body is caught later by the
// decoder.
bool isPng(std::string_view bytes) { return bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8)); }
bool isJpeg(std::string_view bytes) { return bytes.starts_with("\xFF\xD8"); }

// Ownership is taken before the check so an error surface from cairo is still destroyed when
// nullptr is returned.
SurfacePtr checked(cairo_surface_t* surface) {
    SurfacePtr owned(surface);
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    return owned;
}

struct ReadCursor {
    std::string_view rest;
};

// cairo asks for exact lengths; reporting a read error when fewer bytes remain makes a truncated
// PNG fail instead of reading past the end.
cairo_status_t readPngChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->rest.data(), length);
    cursor->rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

SurfacePtr decodePng(std::string_view bytes) {
    ReadCursor cursor{bytes};
    return checked(cairo_image_surface_create_from_png_stream(readPngChunk, &cursor));
}

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back here.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Must not return into libjpeg; the jump lands at the setjmp in runJpegDecoding, which then
// returns false.
[[noreturn]] void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Silences libjpeg's default printing of warnings and errors.
void keepQuiet(j_common_ptr) {}

// All state of one decoding lives here, outside the frame that calls setjmp, so that nothing the
// jump skips needs destroying and no local is left clobbered.
struct JpegDecoding {
    jpeg_decompress_struct info{};
    JpegError error{};
    cairo_surface_t* surface = nullptr;
};

bool runJpegDecoding(JpegDecoding& d, const unsigned char* data, unsigned long size) {
    // setjmp returns nonzero when jumpOut jumps back; all JPEG state lives in d, so decodeJpeg
    // cleans up after this returns by either path.
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data, size);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    d.info.out_color_space = JCS_EXT_BGRA;  // cairo's ARGB32 as it lies in memory on little-endian
    jpeg_start_decompress(&d.info);
    d.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(d.info.output_width),
                                           static_cast<int>(d.info.output_height));
    if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) return false;
    // Flushed before libjpeg writes straight into the surface's memory; mark_dirty afterwards
    // tells cairo the pixels changed.
    cairo_surface_flush(d.surface);
    while (d.info.output_scanline < d.info.output_height) {
        // Each scanline goes into its own row, stepping by the surface's stride, which can be
        // wider than the row's pixels.
        JSAMPROW row = cairo_image_surface_get_data(d.surface) +
                       static_cast<std::ptrdiff_t>(d.info.output_scanline) * cairo_image_surface_get_stride(d.surface);
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    cairo_surface_mark_dirty(d.surface);
    jpeg_finish_decompress(&d.info);
    return true;
}

SurfacePtr decodeJpeg(std::string_view bytes) {
    // Compilation stops on big-endian targets, where the byte order requested below would not
    // match ARGB32.
    static_assert(std::endian::native == std::endian::little, "JCS_EXT_BGRA matches ARGB32 on little-endian only");
    JpegDecoding d;
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = jumpOut;
    d.error.manager.output_message = keepQuiet;
    const bool decoded = runJpegDecoding(d, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned long>(bytes.size()));
    // Runs after both success and failure, whether runJpegDecoding returned normally or through
    // the jump.
    jpeg_destroy_decompress(&d.info);
    // Owned before the outcome is checked, so a partly written surface is freed when decoding
    // failed.
    SurfacePtr surface(d.surface);
    return decoded ? std::move(surface) : nullptr;
}

cairo_status_t appendChunk(void* closure, const unsigned char* data, unsigned int length) {
    // Collects cairo's PNG output in the string and never reports an error.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void SurfaceDeleter::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }

SurfacePtr decodeImageBytes(std::string_view bytes) {
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    return nullptr;
}

SurfacePtr decodeImage(const Image& image) {
    // Bytes held in memory take precedence over a file.
    if (image.data()) return decodeImageBytes(*image.data());
    if (!image.file()) return nullptr;
    // The file is read whole on every call; nothing is cached between calls.
    auto bytes = readWholeFile(*image.file());
    return bytes ? decodeImageBytes(*bytes) : nullptr;
}

std::optional<std::string> encodePng(cairo_surface_t* surface) {
    std::string png;
    if (!surface || cairo_surface_write_to_png_stream(surface, appendChunk, &png) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;
    return png;
}

}  // namespace platform
