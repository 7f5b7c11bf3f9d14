#pragma once

// The renderer's lists of what to draw, kept by the components themselves from onEnable and
// onDisable, so a frame never searches the scene. Only components of the running scene that are
// active and enabled are listed.

#include <cstdint>
#include <vector>

namespace platform {

class Camera;
class DirectionalLight;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

template <class T>
class RegisteredList {
public:
    // `slot` lives in the component; -1 while unlisted.
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back({item, &slot, nextSequence_++});
    }
    void remove(int& slot) {
        if (slot < 0) return;
        const int last = static_cast<int>(items_.size()) - 1;
        if (slot != last) {
            items_[slot] = items_[last];
            *items_[slot].slot = slot;
        }
        items_.pop_back();
        slot = -1;
    }
    size_t size() const { return items_.size(); }
    T* operator[](size_t i) const { return items_[i].item; }
    // Increases with every listing: orders items that compare equal otherwise (cameras of one depth).
    uint64_t sequence(size_t i) const { return items_[i].sequence; }

private:
    struct Entry {
        T* item;
        int* slot;
        uint64_t sequence;
    };
    std::vector<Entry> items_;
    uint64_t nextSequence_ = 0;
};

struct RenderRegistry {
    static RenderRegistry& instance() {
        static RenderRegistry registry;
        return registry;
    }
    RegisteredList<MeshRenderer> meshes;
    RegisteredList<Camera> cameras;
    RegisteredList<DirectionalLight> lights;
    RegisteredList<LineRenderer> lines;
    RegisteredList<ParticleSystem> particles;
};

}  // namespace platform
