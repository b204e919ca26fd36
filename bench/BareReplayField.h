#pragma once
// A recorded field played again in a bare b2World: per step the same bodies made, removed and
// switched, SetTransform for each non-dynamic body whose transform changed, one world step
// (0.02 s, 8 velocity and 3 position iterations), then the same queries with the same exact tests
// (broad phase, then b2TestOverlap, b2Distance or TestPoint), each query's hits collected.
#include <memory>
#include <unordered_map>
#include <vector>

#include "FieldRecording.h"

namespace bench {

class BareReplayField {
public:
    explicit BareReplayField(const FieldRecording& recording);
    ~BareReplayField();

    // Plays the next recorded step; false when all have been played. Out of line even in a
    // whole-program build: tools/bench_model.py collects inside it.
    [[gnu::noinline]] bool step();
    // Back to the recording's first body set, before its first step.
    void reset();

    long long queries() const { return queries_; }
    long long hits() const { return hits_; }
    std::size_t bodyCount() const { return bodies_.size(); }

private:
    void make(int id, const BodyRecord& r);
    void query(const eng::PhysicsQuery& q);

    const FieldRecording& rec_;
    std::unique_ptr<b2World> world_;
    std::unordered_map<int, b2Body*> bodies_;
    std::size_t next_ = 0;
    std::vector<b2Fixture*> found_;
    long long queries_ = 0, hits_ = 0;
};

}  // namespace bench
