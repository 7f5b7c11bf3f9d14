#pragma once

// The render benchmarks share one off-screen GL context and a loaded scene at a time: a benchmark
// that wants another scene releases the one before, since both would fill the same world. They go
// before the program exits, while the GL driver is still loaded.

#include <memory>

struct RenderStage {
    virtual ~RenderStage() = default;
};

std::unique_ptr<RenderStage>& CurrentRenderStage();

// The stage of type S, made now (and any other released first) unless it is the current one.
template <class S>
S& TakeRenderStage() {
    std::unique_ptr<RenderStage>& slot = CurrentRenderStage();
    if (auto* stage = dynamic_cast<S*>(slot.get())) return *stage;
    slot.reset();
    slot = std::make_unique<S>();
    return static_cast<S&>(*slot);
}

void ReleaseRenderStage();
