#pragma once

// An RGBA8 image owned by the interface (a sprite, the glyph atlas), kept on the CPU. The drawing
// side uploads it on first use and again whenever its version changes, and frees its copy when the
// image dies. Row 0 is the top row; texture coordinate v = 0 lies on it.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class UiTexture {
public:
    UiTexture(int width, int height);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }
    uint8_t* pixel(int x, int y) { return &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4]; }

    // Call after writing pixels so the drawing side uploads them again.
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

    // Told the id of every image that dies.
    static void setReleaseListener(std::function<void(uint64_t id)> listener);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
};

}  // namespace platform
