/*
 * Builds a single row and hands it to libpng for every line of every pass, collecting the encoded
 * file in memory, so the whole image is never held unpacked.
 */
#include "InterlacedPng.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

std::vector<std::uint8_t> uniformInterlacedPng(
    int width, int height, int channels, int bitDepth, std::uint16_t sample)
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> row;
    const int sampleBytes = bitDepth / 8;
    for (int i = 0; i < width * channels; ++i) {
        // PNG stores 16-bit samples high byte first: 0x1234 goes in as 0x12, 0x34.
        if (sampleBytes == 2)
            row.push_back(std::uint8_t(sample >> 8));
        row.push_back(std::uint8_t(sample));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error jumps back here with a nonzero value; the write structures are freed before
    // the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the interlaced fixture");
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth,
        channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Adam7 takes 7 passes. Each pass is given all the full-width rows, and libpng picks the
    // pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
