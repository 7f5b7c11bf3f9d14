/*
 * Gives each image a zeroed RGBA buffer and its own id, and reports that id to a single listener
 * on destruction.
 */
#include "platform/ui/UiTexture.h"

#include "platform/log/Assert.h"

namespace platform {

namespace {
std::function<void(uint64_t)>& ReleaseListener() {
    // Built on first call, since a listener may be registered during another file's static
    // initialisation, and never deleted, so late-dying images can still call it.
    static auto& listener = *new std::function<void(uint64_t)>();
    return listener;
}
uint64_t g_nextTextureId = 1;
}  // namespace

UiTexture::UiTexture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4, 0), id_(g_nextTextureId++) {
    ORBIT_ASSERT(width > 0 && height > 0, "an interface image needs a size");
}

UiTexture::~UiTexture() {
    if (ReleaseListener()) ReleaseListener()(id_);
}

void UiTexture::setReleaseListener(std::function<void(uint64_t id)> listener) {
    ReleaseListener() = std::move(listener);
}

}  // namespace platform
