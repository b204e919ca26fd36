#pragma once
// The running routines of a world and their waits. A wait is counted in physics steps of game
// time: a routine due at step N resumes in the first runDue(N' >= N), which the world calls right
// after each physics step, so waits follow the time scale and stand still at 0.
//
// Stopping only marks a routine; its coroutine frame is freed by compact() (at the end of the step
// or frame), never while it might be running.
//
// The routines run in the order they were started (one list, oldest first). Beside it each owner's
// running routines are indexed by owner, so that asking whether one runs and stopping an owner's
// routines cost the owner's few routines, not a walk of every routine of the world.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // True from the start of a routine of that name (its first run included) until it is stopped
    // or has finished.
    bool isRunning(const Behaviour& owner, std::string_view name) const;
    // Resumes, in the order they were started, the routines due by step `now` that were running
    // before the call; routines started meanwhile wait for the next call. Frees the stopped ones.
    void runDue(long long now);
    void compact();
    // Routines not stopped or finished.
    std::size_t runningCount() const;

private:
    struct Entry {
        ObjectId object;
        const Behaviour* owner;
        std::string name;
        Routine::Handle handle;
        std::uint64_t serial;  // start order: entries_ stays sorted by it
        bool dead = false;
    };
    static constexpr long long kNever = std::numeric_limits<long long>::max();
    void resume(std::size_t index, long long now);
    // Marks the entry of `serial` dead (it is running: it is in the index).
    void markDead(std::uint64_t serial);
    // Marks entry `index` dead: it resumes no more, and goes at the next compact.
    void kill(std::size_t index);
    // Takes the entry of `serial` out of its owner's index.
    void unindex(const Behaviour* owner, std::uint64_t serial);
    std::size_t indexOf(std::uint64_t serial) const;

    LogChannel log_;
    std::vector<Entry> entries_;
    // The step each entry resumes at, kNever once it is dead; in step with entries_ and kept apart
    // from them: every step reads all of these and resumes a few (an entry is 80 bytes).
    std::vector<long long> due_;
    std::unordered_map<const Behaviour*, std::vector<std::uint64_t>> byOwner_;  // serials, oldest first
    std::uint64_t nextSerial_ = 1;
    bool dirty_ = false;
};

}  // namespace eng
