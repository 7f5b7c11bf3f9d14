/*
 * Moves pictures between memory and PNG files through the stb libraries. Saving encodes into a
 * byte vector first and opens the file only once that has succeeded, so a failed encoding leaves
 * the target file untouched. Both directions work with four 8-bit channels per pixel.
 */
#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>

namespace platform {

Color Image::colorAt(int x, int y) const {
    const uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // The callback appends, so the result is right whether stb hands over the data in one piece or
    // several. The last argument is the row stride in bytes: rows are packed, so 10 pixels take
    // 40.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

bool Image::writePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "cannot write an empty image to " + path;
        return false;
    }
    std::vector<uint8_t> png = encodePng();
    if (png.empty()) {
        error = "PNG encoding failed for " + path;
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. A failure held in `ec` is not reported here; it
    // shows up when the stream cannot be written.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream file(path, std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Image::readPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error =
            "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return false;
    }
    // `out` changes only after a successful load. Since stb was asked for 4 channels, the buffer
    // holds w * h * 4 bytes even for a grey or RGB file.
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace platform
