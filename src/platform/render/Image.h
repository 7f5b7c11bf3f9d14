#pragma once

// An RGBA8 picture in memory, rows from top to bottom as PNG stores them.

#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) counted from the top-left pixel.
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    Color colorAt(int x, int y) const;

    std::vector<uint8_t> encodePng() const;
    // Writes the PNG, making missing parent folders; false with a message naming the file on failure.
    bool writePng(const std::string& path, std::string& error) const;
    static bool readPng(const std::string& path, Image& out, std::string& error);
};

}  // namespace platform
