#pragma once
// Timed sequences: resumable routines written as C++20 coroutines.
//
//   Sequence General::SuccessRoutine() {
//       co_await wait(3.f);            // scaled seconds
//       loadingPanel->setActive(true);
//       co_await waitReal(1.5f);       // real seconds, also while time is stopped
//       co_await nextFrame();
//   }
//   startSequence("SuccessRoutine", SuccessRoutine());
//
// A sequence runs at once, inside the call that makes it, up to its first
// wait. Timed waits carry the leftover time: two waits of 0.2 s end 0.4 s
// after the start even when frames are long. A wait never ends in the frame in
// which it began. Sequences belong to their component and end with it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Sequence {
public:
    enum class Wait { None, Scaled, Real, Frame, PhysicsStep, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double wakeAt = 0;
        int64_t suspendFrame = 0;
        int64_t suspendStep = 0;
        double scaledBase = -1;  // set while resumed from a timed wait: its planned end
        double realBase = -1;
        std::function<bool()> until;
        bool finished = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool done() const { return !h_ || h_.promise().finished; }
    Handle handle() const { return h_; }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Is this waiting sequence due now? `inPhysicsStep` selects the physics-step waits.
    static bool isDue(const promise_type& p, bool inPhysicsStep);
    // Resumes a due sequence, setting up leftover carrying.
    static void resume(Handle h);

private:
    Handle h_;
};

struct WaitScaled {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitReal {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;  // checked once a frame
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitScaled wait(float seconds) {
    return {seconds};
}
inline WaitReal waitReal(float seconds) {
    return {seconds};
}
inline WaitNextFrame nextFrame() {
    return {};
}
inline WaitPhysicsStep nextPhysicsStep() {
    return {};
}
inline WaitUntil waitUntil(std::function<bool()> c) {
    return {std::move(c)};
}

}  // namespace engine
