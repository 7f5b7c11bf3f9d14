#pragma once

// Timed routines: C++20 coroutines owned by a component. A routine runs at once up to its first
// wait, then resumes once per frame after the frame ticks when its wait is over.
//
//   Routine Bounce(float height) {
//       while (...) { ...; co_await WaitFrame(); }
//       co_await WaitSeconds(0.5f);
//   }
//   startRoutine(Bounce(2));
//
// A member coroutine also remembers the component it belongs to (its `this`), and is dropped when
// that component dies even if the routine was started on another one.

#include "platform/scene/Handle.h"
#include "platform/time/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Component;

class Routine {
public:
    struct promise_type {
        Handle self;  // the component whose member function this is, if any
        double wakeTime = 0;
        uint64_t wakeFrame = 0;

        promise_type() = default;
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self& owner, Args&&...)
            : self(owner.handle()) {}
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>> promise_type(Self* owner, Args&&...)
            : self(owner ? owner->handle() : Handle{}) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return RoutineFrames::take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::give(frame, size);
        }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    HandleType release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(HandleType h) : handle_(h) {}
    HandleType handle_;
};

// Room for `count` more of each routine the makers return to run side by side without taking from
// the heap: that many of each are made at once and dropped unstarted (their bodies never run), so
// their frames wait in the spare lists. For a pool that knows how many of its objects may fly at once.
template <class... Makers>
void KeepRoutineFrames(size_t count, Makers&&... makers) {
    std::vector<Routine> held;
    held.reserve(count * sizeof...(Makers));
    for (size_t i = 0; i < count; ++i)
        (held.push_back(makers()), ...);
}

// Resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of game clock have passed, never in the frame the wait began.
struct WaitSeconds {
    float seconds = 0;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform
