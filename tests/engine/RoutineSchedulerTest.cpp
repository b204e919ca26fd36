// The routine scheduler against a plain model of what it promises: one list in start order, walked
// whole for every question. Seeded runs of starts, stops by name and by owner, routines that stop
// themselves or finish, and due steps must give the same resumes in the same order and the same
// answers to isRunning at every point.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/LogChannel.h"
#include "engine/RoutineScheduler.h"

namespace {

const char* const kNames[] = {"detect", "attack", "wait"};
constexpr int kOwners = 4;

// What a routine does: it runs `loops` more times after its first run, `wait` steps apart; at its
// last run it either finishes or stops every routine of its name on its owner (itself included).
struct Plan {
    int id;
    const eng::Behaviour* owner;
    std::string name;
    int loops;
    long long wait;
    bool stopsItsName;
};

// One resume, as the routine itself saw it.
struct Run {
    int id;
    int loop;
    long long now;
    bool runningInside;  // isRunning(owner, name) asked from inside the routine
    friend bool operator==(const Run&, const Run&) = default;
};

struct Recorder {
    std::vector<Run> runs;
    long long now = 0;
};

eng::Routine body(eng::RoutineScheduler& s, Recorder& rec, Plan p) {
    for (int loop = 0;; ++loop) {
        rec.runs.push_back({p.id, loop, rec.now, s.isRunning(*p.owner, p.name)});
        if (loop == p.loops) {
            if (p.stopsItsName) s.stop(*p.owner, p.name);
            co_return;
        }
        co_await eng::waitSteps(p.wait);
    }
}

// The old way: every question walks the whole list.
class Model {
public:
    void start(const Plan& p, long long now) {
        entries_.push_back({p, 0, 0, false});
        resume(entries_.size() - 1, now);
    }
    void stop(const eng::Behaviour* owner, const std::string& name) {
        for (Entry& e : entries_)
            if (!e.dead && e.plan.owner == owner && e.plan.name == name) e.dead = true;
    }
    void stopAll(const eng::Behaviour* owner) {
        for (Entry& e : entries_)
            if (!e.dead && e.plan.owner == owner) e.dead = true;
    }
    bool isRunning(const eng::Behaviour* owner, const std::string& name) const {
        for (const Entry& e : entries_)
            if (!e.dead && e.plan.owner == owner && e.plan.name == name) return true;
        return false;
    }
    void runDue(long long now) {
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (!entries_[i].dead && entries_[i].due <= now) resume(i, now);
    }
    std::vector<Run> runs;

private:
    struct Entry {
        Plan plan;
        int loop;
        long long due;
        bool dead;
    };
    void resume(std::size_t i, long long now) {
        Entry& e = entries_[i];
        runs.push_back({e.plan.id, e.loop, now, true});
        if (e.loop == e.plan.loops) {
            const Plan p = e.plan;
            e.dead = true;
            if (p.stopsItsName) stop(p.owner, p.name);
            return;
        }
        ++e.loop;
        e.due = now + e.plan.wait;
    }
    std::vector<Entry> entries_;
};

TEST(RoutineScheduler, SeededRunsMatchAWalkOfEveryRoutine) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        eng::Log log;
        log.setEcho(false);
        eng::Behaviour owners[kOwners];
        Recorder rec;
        Model model;
        {
            eng::RoutineScheduler s(eng::LogChannel(log, "test"));
            int nextId = 0;
            for (long long now = 0; now < 400; ++now) {
                rec.now = now;
                for (int op = pick(4); op > 0; --op) {
                    eng::Behaviour* owner = &owners[pick(kOwners)];
                    const std::string name = kNames[pick(3)];
                    switch (pick(8)) {
                    case 0: case 1: case 2: case 3: {
                        const Plan p{nextId++, owner, name, pick(6), 1 + pick(12), pick(3) == 0};
                        s.start(*owner, {}, p.name, body(s, rec, p).release(), now);
                        model.start(p, now);
                        break;
                    }
                    case 4: case 5:
                        s.stop(*owner, name);
                        model.stop(owner, name);
                        break;
                    case 6:
                        s.stopAll(owner);
                        model.stopAll(owner);
                        break;
                    default:
                        if (pick(20) == 0) s.compact();  // the world compacts at the end of steps and frames
                        break;
                    }
                }
                s.runDue(now);
                model.runDue(now);
                for (const eng::Behaviour& o : owners)
                    for (const char* n : kNames) ASSERT_EQ(s.isRunning(o, n), model.isRunning(&o, n)) << "step " << now << " " << n;
            }
            ASSERT_GT(nextId, 250);
        }
        ASSERT_EQ(rec.runs.size(), model.runs.size());
        for (std::size_t i = 0; i < rec.runs.size(); ++i) ASSERT_EQ(rec.runs[i], model.runs[i]) << "resume " << i;
    }
}

TEST(RoutineScheduler, ARoutineCountsAsRunningFromItsFirstRunUntilItEndsOrIsStopped) {
    eng::Log log;
    log.setEcho(false);
    eng::Behaviour a, b;
    Recorder rec;
    eng::RoutineScheduler s(eng::LogChannel(log, "test"));
    // Same name on two owners, two of one name on one owner, one that finishes at once.
    s.start(a, {}, "detect", body(s, rec, {0, &a, "detect", 2, 5, false}).release(), 0);
    s.start(a, {}, "detect", body(s, rec, {1, &a, "detect", 9, 5, false}).release(), 0);
    s.start(b, {}, "detect", body(s, rec, {2, &b, "detect", 9, 5, false}).release(), 0);
    s.start(b, {}, "flash", body(s, rec, {3, &b, "flash", 0, 1, false}).release(), 0);
    EXPECT_TRUE(rec.runs.at(3).runningInside) << "running during its own first run";
    EXPECT_FALSE(s.isRunning(b, "flash")) << "finished in its first run";
    EXPECT_EQ(s.runningCount(), 3u);

    for (long long now = 1; now <= 10; ++now) s.runDue(now);
    EXPECT_TRUE(s.isRunning(a, "detect")) << "the second of the name still runs after the first ended";
    s.stop(a, "detect");
    EXPECT_FALSE(s.isRunning(a, "detect"));
    EXPECT_TRUE(s.isRunning(b, "detect")) << "another owner's routine of that name is untouched";
    s.stopAll(&b);
    EXPECT_FALSE(s.isRunning(b, "detect"));
    EXPECT_EQ(s.runningCount(), 0u);
    const std::size_t before = rec.runs.size();
    for (long long now = 11; now <= 30; ++now) s.runDue(now);
    EXPECT_EQ(rec.runs.size(), before) << "stopped routines never resume";
}

}  // namespace
