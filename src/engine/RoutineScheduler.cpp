#include "engine/RoutineScheduler.h"

#include <exception>

namespace eng {

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
    compact();
}

void RoutineScheduler::start(Behaviour& owner, ObjectId object, std::string name, Routine::Handle routine, long long now) {
    entries_.push_back({object, &owner, std::move(name), routine, 0});
    resume(entries_.size() - 1, now);
}

void RoutineScheduler::stop(const Behaviour& owner, std::string_view name) {
    for (auto& e : entries_)
        if (!e.dead && e.owner == &owner && e.name == name) {
            e.dead = true;
            dirty_ = true;
        }
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (auto& e : entries_)
        if (!e.dead && e.owner == owner) {
            e.dead = true;
            dirty_ = true;
        }
}

void RoutineScheduler::stopEverything() {
    for (auto& e : entries_) e.dead = true;
    dirty_ = true;
}

bool RoutineScheduler::isRunning(const Behaviour& owner, std::string_view name) const {
    for (const auto& e : entries_)
        if (!e.dead && e.owner == &owner && e.name == name) return true;
    return false;
}

void RoutineScheduler::runDue(long long now) {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead || entries_[i].due > now) continue;
        resume(i, now);
    }
    compact();
}

void RoutineScheduler::resume(std::size_t i, long long now) {
    Routine::Handle h = entries_[i].handle;
    h.resume();
    Entry& e = entries_[i];  // the vector may have grown during the resume
    if (e.dead) return;      // it stopped itself, or its object went
    if (!h.done()) {
        e.due = now + h.promise().waitSteps;
        return;
    }
    e.dead = true;
    dirty_ = true;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            log_.error("routine '" + e.name + "' failed: " + ex.what());
        }
    }
}

void RoutineScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<Entry> live;
    live.reserve(entries_.size());
    for (auto& e : entries_) {
        if (e.dead) e.handle.destroy();
        else live.push_back(std::move(e));
    }
    entries_.swap(live);
}

}  // namespace eng
