/*
 * Decides when a suspended coroutine continues. Each await_suspend records in the promise the kind
 * of wait and the frame and physics step in which it began. isDue compares that record with the
 * clock, and resume clears it and runs the routine to its next wait or its end.
 */
#include "engine/time/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        logError(std::string("a timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        logError("a timed sequence stopped on an unknown exception");
    }
    finished = true;
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

static void markSuspended(Sequence::promise_type& p, Sequence::Wait w) {
    p.wait = w;
    p.suspendFrame = Time::frameCount();
    p.suspendStep = Time::physicsStepCount();
}

void WaitScaled::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    // Counts from the previous wait's planned end when there is one. A 0.2 s wait begun at 1.0 is
    // planned for 1.2; if the frame comes at 1.25, a second 0.2 s wait ends at 1.4, not 1.45.
    double base = p.scaledBase >= 0 ? p.scaledBase : Time::time();
    markSuspended(p, Sequence::Wait::Scaled);
    p.wakeAt = base + seconds;
}

void WaitReal::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    double base = p.realBase >= 0 ? p.realBase : Time::unscaledTime();
    markSuspended(p, Sequence::Wait::Real);
    p.wakeAt = base + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    markSuspended(h.promise(), Sequence::Wait::Frame);
}

void WaitPhysicsStep::await_suspend(Sequence::Handle h) const {
    markSuspended(h.promise(), Sequence::Wait::PhysicsStep);
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    markSuspended(p, Sequence::Wait::Until);
    p.until = condition;
}

bool Sequence::isDue(const promise_type& p, bool inPhysicsStep) {
    if (p.finished) return false;
    // A wait begun during step 7 is due from step 8 on.
    if (inPhysicsStep) return p.wait == Wait::PhysicsStep && Time::physicsStepCount() > p.suspendStep;
    if (Time::frameCount() <= p.suspendFrame) return false;
    switch (p.wait) {
        case Wait::Scaled:
            // The tiny tolerance keeps rounding in the summed time from costing an extra frame.
            return Time::time() + 1e-9 >= p.wakeAt;
        case Wait::Real:
            return Time::unscaledTime() + 1e-9 >= p.wakeAt;
        case Wait::Frame:
            return true;
        case Wait::Until:
            return !p.until || p.until();
        case Wait::PhysicsStep:
        case Wait::None:
            return false;
    }
    return false;
}

void Sequence::resume(Handle h) {
    auto& p = h.promise();
    // Must be read before the wait is cleared. Only the matching clock gets a base, so a real wait
    // after a scaled one starts from the current time.
    p.scaledBase = p.wait == Wait::Scaled ? p.wakeAt : -1;
    p.realBase = p.wait == Wait::Real ? p.wakeAt : -1;
    p.wait = Wait::None;
    p.until = nullptr;
    // final_suspend keeps the coroutine frame, so a routine that ends here still has a promise to
    // write to.
    h.resume();
    // Bases only apply to the waits made during this resumption.
    p.scaledBase = -1;
    p.realBase = -1;
}

}  // namespace engine
