#include "PngWriter.h"

#include "CliErrors.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>

namespace veltrix::cli {

namespace {

// libpng reports errors by longjmp; nothing with a destructor may be created
// between setjmp and the calls that can jump, so the rows and the output
// live in the caller and the callbacks only touch plain pointers.
struct PngSink {
    std::vector<std::uint8_t>* bytes;
    char message[200];
};

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended)
        png_error(png, "out of memory"); // outside the handler: it does not return
}

void flushNothing(png_structp) { }

void recordError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) { }

} // namespace

std::vector<std::uint8_t> encodeGrayPng(const Image& screen)
{
    if (screen.isEmpty() || screen.pixelFormat() != PixelFormat::Bits24)
        throw ExportError("Cannot write the screen as PNG: there is no 24-bit screen");

    const int width = screen.width();
    const int height = screen.height();
    std::vector<std::uint8_t> gray(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pixel = screen.scanLine(y);
        for (int x = 0; x < width; ++x, pixel += 3)
            gray[std::size_t(y) * width + x] = pixel[0];
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = gray.data() + std::size_t(y) * width;

    std::vector<std::uint8_t> bytes;
    PngSink sink { &bytes, {} };

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, recordError, ignoreWarning);
    if (!png)
        throw ExportError("Cannot write the screen as PNG: libpng could not start");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw ExportError("Cannot write the screen as PNG: libpng could not start");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ExportError(std::string("Cannot write the screen as PNG: ") + sink.message);
    }
    png_set_write_fn(png, &sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace veltrix::cli
