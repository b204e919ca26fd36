#pragma once
// The running routines of a world and their waits. A wait is counted in physics steps of game
// time: a routine due at step N resumes in the first runDue(N' >= N), which the world calls right
// after each physics step, so waits follow the time scale and stand still at 0.
//
// Stopping only marks a routine; its coroutine frame is freed by compact() (at the end of the step
// or frame), never while it might be running.
#include <string>
#include <string_view>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace eng {

class Behaviour;

class RoutineScheduler {
public:
    explicit RoutineScheduler(LogChannel log) : log_(std::move(log)) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait (`now`: the game clock, in steps). The caller
    // has checked that the owner may run routines.
    void start(Behaviour& owner, ObjectId object, std::string name, Routine::Handle routine, long long now);
    void stop(const Behaviour& owner, std::string_view name);
    void stopAll(const Behaviour* owner);
    void stopEverything();
    bool isRunning(const Behaviour& owner, std::string_view name) const;
    // Resumes, in the order they were started, the routines due by step `now` that were running
    // before the call; routines started meanwhile wait for the next call. Frees the stopped ones.
    void runDue(long long now);
    void compact();

private:
    struct Entry {
        ObjectId object;
        const Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        long long due;
        bool dead = false;
    };
    void resume(std::size_t index, long long now);

    LogChannel log_;
    std::vector<Entry> entries_;
    bool dirty_ = false;
};

}  // namespace eng
