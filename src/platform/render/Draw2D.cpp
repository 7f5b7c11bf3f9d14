/*
 * Collects triangles into per-frame lists and keeps textures with a CPU copy of their pixels.
 * Submissions go through Append into the frame being built, where neighbours with the same state
 * share a batch. takeFrame swaps that frame with the drawn one, which stays readable until the
 * next swap. Batches name textures by id, and glTexture turns an id into a GL name, uploading on
 * demand. All of this lives in one static State, and the clock's frame count decides when
 * unclaimed submissions are stale.
 */
#include "platform/render/Draw2D.h"

#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/time/Clock.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace platform {

namespace {

// The pixels outlive any GL context, so a texture can be uploaded again after its context is gone.
// name counts only while generation equals the current context generation.
struct Texture {
    int width = 0;
    int height = 0;
    TextureFilter filter = TextureFilter::Linear;
    std::vector<uint8_t> pixels;
    GLuint name = 0;
    unsigned generation = 0;  // GL context the name belongs to
    bool dirty = true;
};

// building receives submissions while drawn holds the last frame taken. Ids start at 1 because 0
// stands for no texture.
struct State {
    std::unordered_map<TextureId, Texture> textures;
    TextureId nextId = 1;
    Draw2D::Frame building;
    Draw2D::Frame drawn;
};

State& S() {
    static State s;
    return s;
}

// Submissions of an earlier frame that no renderer took are dropped when the next frame submits.
Draw2D::Frame& Building() {
    State& s = S();
    const uint64_t now = Clock::instance().frameCount();
    // The first access in a new frame clears the lists, even when it comes from submitted() or
    // takeFrame().
    if (s.building.frame != now) {
        s.building.screen.clear();
        s.building.world.clear();
        s.building.frame = now;
    }
    return s.building;
}

bool SameScissor(const Draw2D::Batch& b, const ScreenRect* scissor) {
    if (!scissor) return !b.scissored;
    return b.scissored && b.scissor.x == scissor->x && b.scissor.y == scissor->y &&
           b.scissor.width == scissor->width && b.scissor.height == scissor->height;
}

// Adds whole triangles to the list, opening a batch only when texture, layer or scissor differs
// from the last one. Two matching submissions of 6 vertices make one batch of 12; a different one
// between them makes three batches, which preserves the drawing order.
template <class V, class ToWorld>
void Append(Draw2D::List& list, std::span<const V> vertices, TextureId texture, const ScreenRect* scissor,
            int layer, ToWorld toWorld) {
    // Drops an incomplete last triangle: 7 vertices become 6, and 2 become none, which adds no
    // batch.
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    if (list.batches.empty() || list.batches.back().texture != texture ||
        list.batches.back().layer != layer || !SameScissor(list.batches.back(), scissor)) {
        Draw2D::Batch b;
        b.texture = texture;
        b.layer = layer;
        b.scissored = scissor != nullptr;
        if (scissor) b.scissor = *scissor;
        // Must be read before the vertices are appended, as it marks where this batch begins.
        b.first = static_cast<uint32_t>(list.vertices.size());
        list.batches.push_back(b);
    }
    for (size_t i = 0; i < count; ++i)
        list.vertices.push_back(toWorld(vertices[i]));
    list.batches.back().count += static_cast<uint32_t>(count);
}

// Layers are used as bit numbers in 32-bit masks, hence the range 0..31.
bool CheckLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::error("Draw2D: layer " + std::to_string(layer) + " is outside 0..31; submission dropped");
    return false;
}

}  // namespace

TextureId Draw2D::createTexture(int width, int height, const uint8_t* rgba, TextureFilter filter) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("Draw2D::createTexture: needs a positive size and pixels (got " + std::to_string(width) +
                   "x" + std::to_string(height) + ")");
        return 0;
    }
    State& s = S();
    // The counter is not reset by clearTextures either, so an old id held by a caller does not
    // soon come to mean another texture.
    const TextureId id = s.nextId++;
    Texture& t = s.textures[id];
    t.width = width;
    t.height = height;
    t.filter = filter;
    t.pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return id;
}

bool Draw2D::updateTexture(TextureId texture, int x, int y, int width, int height, const uint8_t* rgba) {
    auto it = S().textures.find(texture);
    if (it == S().textures.end()) {
        Log::error("Draw2D::updateTexture: no texture " + std::to_string(texture));
        return false;
    }
    Texture& t = it->second;
    if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > t.width ||
        y + height > t.height) {
        Log::error("Draw2D::updateTexture: rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(width) + "x" + std::to_string(height) + " is outside the " +
                   std::to_string(t.width) + "x" + std::to_string(t.height) + " texture");
        return false;
    }
    for (int row = 0; row < height; ++row) {
        // Copies row by row because the rows of the source and the texture differ in length. In a
        // texture 8 wide, x 2 and y 3 start at byte (3 * 8 + 2) * 4 = 104.
        std::memcpy(&t.pixels[(static_cast<size_t>(y + row) * t.width + x) * 4],
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    }
    // Only the CPU copy has changed so far; glTexture uploads it at the next use, so several
    // updates before then cost one upload.
    t.dirty = true;
    return true;
}

void Draw2D::destroyTexture(TextureId texture) {
    auto it = S().textures.find(texture);
    if (it == S().textures.end()) return;
    // A name from an earlier context could belong to an unrelated texture in the current one, so
    // it is deleted only when the generations match.
    if (it->second.name && it->second.generation == gl::contextGeneration() && gl::loaded())
        gl::DeleteTextures(1, &it->second.name);
    S().textures.erase(it);
}

bool Draw2D::textureExists(TextureId texture) {
    return S().textures.count(texture) > 0;
}

int Draw2D::textureWidth(TextureId texture) {
    auto it = S().textures.find(texture);
    return it == S().textures.end() ? 0 : it->second.width;
}

int Draw2D::textureHeight(TextureId texture) {
    auto it = S().textures.find(texture);
    return it == S().textures.end() ? 0 : it->second.height;
}

void Draw2D::screenTriangles(std::span<const ScreenVertex> vertices, TextureId texture,
                             const ScreenRect* scissor, int layer) {
    if (!CheckLayer(layer)) return;
    // Screen vertices become world vertices with z = 0, so both lists share one vertex type.
    Append(Building().screen, vertices, texture, scissor, layer, [](const ScreenVertex& v) {
        return WorldVertex{Vec3{v.position, 0.0f}, v.uv, v.color};
    });
}

void Draw2D::worldTriangles(std::span<const WorldVertex> vertices, TextureId texture, int layer) {
    if (!CheckLayer(layer)) return;
    Append(Building().world, vertices, texture, nullptr, layer, [](const WorldVertex& v) { return v; });
}

const Draw2D::Frame& Draw2D::submitted() {
    return Building();
}

const Draw2D::Frame& Draw2D::lastDrawn() {
    return S().drawn;
}

const Draw2D::Frame& Draw2D::takeFrame() {
    State& s = S();
    Building();  // drops a stale frame
    // Swapping hands the new frame over without copying vertices. The old drawn lists become the
    // building ones and are cleared below, keeping their capacity for reuse. A second call in the
    // same frame replaces the drawn lists with whatever came in between, possibly nothing.
    std::swap(s.drawn, s.building);
    s.building.screen.clear();
    s.building.world.clear();
    return s.drawn;
}

unsigned Draw2D::glTexture(TextureId texture) {
    auto it = S().textures.find(texture);
    if (it == S().textures.end() || !gl::loaded()) return 0;
    Texture& t = it->second;
    // The name belonged to a context that is gone, so it is forgotten without a delete call and
    // made again below.
    if (t.generation != gl::contextGeneration()) {
        t.name = 0;
        t.dirty = true;
    }
    if (!t.name) {
        gl::GenTextures(1, &t.name);
        t.generation = gl::contextGeneration();
        gl::BindTexture(GL_TEXTURE_2D, t.name);
        const GLint filter = t.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The first upload allocates storage and sends the pixels, so an update made before it
        // needs no separate upload.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       t.pixels.data());
        t.dirty = false;
    } else if (t.dirty) {
        gl::BindTexture(GL_TEXTURE_2D, t.name);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The size is fixed at creation, so the existing storage is refilled, with the whole image
        // even after a small update.
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                          t.pixels.data());
        t.dirty = false;
    }
    // When nothing needed uploading the texture has not been bound, so callers must bind the name
    // themselves.
    return t.name;
}

void Draw2D::discard() {
    S().building.screen.clear();
    S().building.world.clear();
    S().drawn.screen.clear();
    S().drawn.world.clear();
}

void Draw2D::clearTextures() {
    // nextId and the submitted batches stay; batches that still name these ids get 0 from
    // glTexture.
    for (auto& [id, t] : S().textures) {
        if (t.name && t.generation == gl::contextGeneration() && gl::loaded()) gl::DeleteTextures(1, &t.name);
    }
    S().textures.clear();
}

}  // namespace platform
