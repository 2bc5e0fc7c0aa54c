#include "Picture.h"

#include "BmpReader.h"
#include "Errors.h"
#include "ExportErrors.h"
#include "Image.h"
#include "PgmReader.h"
#include "PngReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace veltrix {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason)
{
    throw ScreenFileError("Cannot read the picture '" + path + "': " + reason);
}

class PngPicture : public Picture {
public:
    PngPicture(const std::string& path)
        : path_(path)
        , reader_(path)
        , samples_(std::size_t(reader_.width()) * std::size_t(reader_.channels()))
    {
    }
    int width() const override { return reader_.width(); }
    int height() const override { return reader_.height(); }
    std::uint32_t levels() const override { return reader_.bitDepth() == 16 ? 65535 : 255; }
    void readRow(std::span<std::uint32_t> row) override
    {
        try {
            reader_.readRow(samples_);
        } catch (const FormatError& error) {
            refuse(path_, error.what());
        }
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = reader_.channels() == 1
                ? samples_[x] * 10000u
                : lumaOf(samples_[3 * x], samples_[3 * x + 1], samples_[3 * x + 2]);
    }

private:
    std::string path_;
    PngReader reader_;
    std::vector<std::uint16_t> samples_;
};

class PgmPicture : public Picture {
public:
    PgmPicture(const std::string& path)
        : path_(path)
        , reader_(path)
        , samples_(std::size_t(reader_.width()))
    {
    }
    int width() const override { return reader_.width(); }
    int height() const override { return reader_.height(); }
    std::uint32_t levels() const override { return reader_.maxValue(); }
    void readRow(std::span<std::uint32_t> row) override
    {
        try {
            reader_.readRow(samples_);
        } catch (const FormatError& error) {
            refuse(path_, error.what());
        }
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = samples_[x] * 10000u;
    }

private:
    std::string path_;
    PgmReader reader_;
    std::vector<std::uint16_t> samples_;
};

class BmpPicture : public Picture {
public:
    explicit BmpPicture(Image image)
        : image_(std::move(image))
    {
    }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    std::uint32_t levels() const override { return 255; }
    void readRow(std::span<std::uint32_t> row) override
    {
        const std::uint8_t* pixel = image_.scanLine(nextRow_++);
        for (std::size_t x = 0; x < row.size(); ++x, pixel += 3)
            row[x] = lumaOf(pixel[2], pixel[1], pixel[0]); // stored blue, green, red
    }

private:
    Image image_;
    int nextRow_ = 0;
};

std::string readHead(const std::string& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        refuse(path, std::strerror(EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        refuse(path, std::strerror(errno));
    std::string head(8, '\0');
    file.read(head.data(), std::streamsize(head.size()));
    head.resize(std::size_t(file.gcount()));
    return head;
}

} // namespace

std::unique_ptr<Picture> openPicture(const std::string& path, const PictureApproval& approve)
{
    const std::string head = readHead(path);
    std::unique_ptr<Picture> picture;
    try {
        if (head.starts_with("\x89PNG\r\n\x1a\n")) {
            picture = std::make_unique<PngPicture>(path);
        } else if (head.starts_with("P5")) {
            picture = std::make_unique<PgmPicture>(path);
        } else if (head.starts_with("BM")) {
            Image image;
            loadBmpFile(path, image, approve);
            picture = std::make_unique<BmpPicture>(std::move(image));
        } else {
            refuse(path,
                head.empty() ? "the file is empty" : "it is not a PNG, a Windows bitmap or a binary PGM");
        }
    } catch (const FormatError& error) {
        refuse(path, error.what());
    } catch (const BitmapError& error) {
        const std::string prefix = "Cannot open '" + path + "': ";
        const std::string message = error.what();
        refuse(path, message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    } catch (const std::bad_alloc&) {
        refuse(path, "there is not enough memory for the picture");
    }
    if (picture->width() == 0 || picture->height() == 0)
        refuse(path, "the picture has no pixels");
    if (approve && !head.starts_with("BM"))
        approve(picture->width(), picture->height(), 0);
    return picture;
}

std::int64_t halftoneBytes(std::int64_t width, std::int64_t height)
{
    // A decoded bitmap, 3 bytes a pixel (PNG and PGM are read row by row),
    // the 1-bit result and its encoding.
    constexpr std::int64_t kEighthsPerPixel = 3 * 8 + 2;
    if (width <= 0 || height <= 0)
        return 0;
    if (width > std::numeric_limits<std::int64_t>::max() / kEighthsPerPixel / height)
        return std::numeric_limits<std::int64_t>::max();
    return (width * height * kEighthsPerPixel + 7) / 8;
}

} // namespace veltrix
