#pragma once

#include "model/BmpReader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace veltrix {

// A picture to halftone, read one row at a time, top row first, as luma:
// a row gives one value per pixel, Y' x 10000, where
//
//   Y' = 0.2126 R' + 0.7152 G' + 0.0722 B'   (ITU-R BT.709 luma weights)
//
// on the stored, gamma-encoded samples, 0 .. levels(); a gray sample s gives
// exactly s x 10000. No gamma, colour profile or alpha is applied.
class Picture {
public:
    virtual ~Picture() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // White: 255 for 8-bit samples, 65535 for 16-bit, a PGM's maxval.
    virtual std::uint32_t levels() const = 0;
    // The next row: width() values of luma x 10000.
    virtual void readRow(std::span<std::uint32_t> luma) = 0;
    // What is held for the whole picture beside the row being read: an
    // interlaced PNG's decoded rows; 0 for a PNG or PGM read row by row.
    virtual std::int64_t heldBytes() const = 0;
};

// Opens a PNG (8 or 16 bits, gray or colour, palettes too), a Windows bitmap
// (every kind the program's reader takes; 8 bits) or a binary PGM, told by
// its first bytes (FileKind.h). Throws ScreenFileError "Cannot read the
// picture '<path>': <reason>", also from readRow.
// approve, when given, is asked as readScreenOrder asks it (ScreenReader.h)
// before a bitmap is decoded, or once the size of a PNG or PGM is known; the
// bytes held beside the picture are the bitmap's file while it is decoded, or
// heldBytes(). Its MemoryLimitError comes back as "Cannot read the picture
// '<path>': <reason>".
std::unique_ptr<Picture> openPicture(const std::string& path, const PictureApproval& approve = {});

// The most memory halftoning a W x H picture takes, the screen and the
// bytes held beside the picture (approve's heldBytes) aside: at most 3 1/4
// bytes a pixel.
std::int64_t halftoneBytes(std::int64_t width, std::int64_t height);

// The luma weights x 10000; they add up to 10000, so gray stays gray.
constexpr std::uint32_t kLumaRed = 2126;
constexpr std::uint32_t kLumaGreen = 7152;
constexpr std::uint32_t kLumaBlue = 722;

// Luma x 10000 of one colour pixel's stored samples.
inline std::uint32_t lumaOf(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return kLumaRed * red + kLumaGreen * green + kLumaBlue * blue;
}

} // namespace veltrix
