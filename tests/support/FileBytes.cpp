/*
 * Reads and writes whole files in binary mode, so no line ending is translated; text goes out
 * through the byte writer and shares its error check.
 */
#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, hence the empty vector.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, { text.begin(), text.end() });
}

bool exists(const std::string& path)
{
    return std::filesystem::exists(path);
}
