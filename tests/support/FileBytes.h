#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Whole files as bytes or text, for fixtures and for what a program wrote.
// readBytes gives nothing for a file that cannot be read; the writers throw.
std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);
bool exists(const std::string& path);
