#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and run by the world's scheduler.
//
//   Routine detect() { for (;;) { look(); co_await wait(0.2); } }
//   startRoutine("detect", detect());
//
// A routine runs at once up to its first wait. `co_await wait(s)` waits s seconds of game time,
// rounded to whole physics steps (0.02 s each); the routine resumes right after the physics step in
// which the wait ran out. Waits follow the time scale and stand still at time scale 0. A wait of
// less than one step lasts one step.
#include <coroutine>
#include <exception>
#include <utility>

#include "engine/Math.h"

namespace eng {

class Routine {
public:
    struct promise_type {
        long long waitSteps = 0;  // set by the awaitable the routine is suspended on
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable: suspend for a number of physics steps (at least one).
struct StepWait {
    long long steps;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSteps = steps < 1 ? 1 : steps; }
    void await_resume() const noexcept {}
};

// Seconds of game time, counted in whole physics steps.
inline StepWait wait(double seconds) { return StepWait{stepsFor(seconds)}; }
inline StepWait waitSteps(long long steps) { return StepWait{steps}; }

}  // namespace eng
