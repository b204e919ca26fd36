/*
 * Runs coroutines by step number: start resumes a new one at once, and runDue resumes those whose
 * due step has come. entries_ and due_ are parallel arrays in serial order, while byOwner_ lists
 * the serials of each owner's live routines. Stopping only marks an entry dead; compact, called at
 * the end of runDue and in the destructor, destroys the frames.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace eng {

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
    compact();
}

void RoutineScheduler::start(Behaviour& owner, ObjectId object, std::string name, Routine::Handle routine, long long now) {
    const std::uint64_t serial = nextSerial_++;
    entries_.push_back({object, &owner, std::move(name), routine, serial});
    due_.push_back(0);
    byOwner_[&owner].push_back(serial);
    // The entry is registered before this first resume, so the routine's own code can already find
    // and stop it.
    resume(entries_.size() - 1, now);
}

std::size_t RoutineScheduler::indexOf(std::uint64_t serial) const {
    // Serials only grow and compact keeps their order, so a binary search works; an absent serial
    // would yield a later entry's index or the end.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                                     [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    return static_cast<std::size_t>(it - entries_.begin());
}

void RoutineScheduler::markDead(std::uint64_t serial) { kill(indexOf(serial)); }

void RoutineScheduler::kill(std::size_t i) {
    // The frame stays allocated because the routine may be stopping itself, and destroying a
    // coroutine that is not suspended is undefined.
    entries_[i].dead = true;
    due_[i] = kNever;
    dirty_ = true;
}

void RoutineScheduler::unindex(const Behaviour* owner, std::uint64_t serial) {
    const auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    std::erase(it->second, serial);
    if (it->second.empty()) byOwner_.erase(it);
}

void RoutineScheduler::stop(const Behaviour& owner, std::string_view name) {
    const auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    std::erase_if(it->second, [&](std::uint64_t serial) {
        const std::size_t i = indexOf(serial);
        if (entries_[i].name != name) return false;
        kill(i);
        return true;
    });
    if (it->second.empty()) byOwner_.erase(it);
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    const auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (std::uint64_t serial : it->second) markDead(serial);
    byOwner_.erase(it);
}

void RoutineScheduler::stopEverything() {
    for (std::size_t i = 0; i < entries_.size(); ++i) kill(i);
    byOwner_.clear();
}

bool RoutineScheduler::isRunning(const Behaviour& owner, std::string_view name) const {
    const auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](std::uint64_t serial) { return entries_[indexOf(serial)].name == name; });
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (const auto& [owner, serials] : byOwner_) n += serials.size();
    return n;
}

void RoutineScheduler::runDue(long long now) {
    // Routines started during the pass land past n, having already run to their first wait in
    // start; a later pass looks at them.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (due_[i] > now) continue;  // waiting, or dead
        resume(i, now);
    }
    compact();
}

void RoutineScheduler::resume(std::size_t i, long long now) {
    Routine::Handle h = entries_[i].handle;
    h.resume();
    Entry& e = entries_[i];  // the vector may have grown during the resume
    // Setting a due step now would overwrite kNever and wake the stopped routine; whoever stopped
    // it has already updated byOwner_.
    if (e.dead) return;      // it stopped itself, or its object went
    if (!h.done()) {
        // A wait of 10 steps taken at step 100 gives 110, and runDue(110) resumes it.
        due_[i] = now + h.promise().waitSteps;
        return;
    }
    kill(i);
    unindex(e.owner, e.serial);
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
    std::vector<long long> due;
    live.reserve(entries_.size());
    due.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead) {
            e.handle.destroy();
            continue;
        }
        live.push_back(std::move(e));
        due.push_back(due_[i]);
    }
    entries_.swap(live);
    due_.swap(due);
}

}  // namespace eng
