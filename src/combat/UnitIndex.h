#pragma once
// The fighting sides ("Player" and "enemy") as arrays sorted by x, so that a unit's look ahead finds
// its nearest target by binary search instead of sorting everything its box overlaps. The app keeps
// one per run in the world's context; without one the looks use the box query (UnitCommon).
//
// Contract
// - A look finds what the box query of UnitCommon::lookAhead followed by the units' walk finds:
//   the objects tagged `tag`, present (UnitCommon::live), with a collider the box query would
//   report (Physics::overlapsBox), nearest first by UnitCommon::distance; the walk passes over an
//   object no farther than `minDis` along x and takes the first one beyond it (a negative
//   `minDis` takes the first one).
// - The arrays are rebuilt from the physics bodies at the first look of each physics step, and
//   again within the step after a body is made or a tag changes. Looks run among the routines due
//   after the world step, so the rebuild sees every unit moved by this step's fixedUpdates, its
//   bodies where the world step left them, and the clones made since; between two rebuilds nothing
//   moves a body. A look that meets an object whose position changed since the rebuild, or two
//   objects at exactly the same distance (whose order is the box query's own), answers nothing and
//   the caller asks the box query.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectId.h"

namespace eng {
class World;
}

namespace combat {

class UnitIndex {
public:
    // What a look found: `target` the object taken (none when nothing beyond `minDis`), `examined`
    // the last object of the tag looked at (the target when there is one; none when the box held
    // none).
    struct Sighting {
        eng::ObjectId target;
        eng::ObjectId examined;
        friend bool operator==(const Sighting&, const Sighting&) = default;
    };
    // How many looks were answered here and how many went back to the box query.
    struct Counts {
        long long answered = 0;
        long long declined = 0;
        long long rebuilds = 0;
        long long mismatched = 0;  // answers that the box query contradicted (crossCheck)
    };
    // Tests: every look answered here is asked of the box query as well (UnitCommon::sight) and a
    // different answer is counted.
    bool crossCheck = false;

    // The look of a unit at `at` into the box from x to x + `reach` (negative: to the left),
    // UnitCommon::kDetectHalfHeight above and below, for objects tagged `tag` ("Player" or
    // "enemy"; any other tag is declined). None when this look must go to the box query.
    std::optional<Sighting> look(eng::World& world, eng::Vec3 at, float reach, std::string_view tag, float minDis);

    const Counts& counts() const { return counts_; }
    void noteMismatch() { ++counts_.mismatched; }

private:
    struct Entry {
        float x = 0;           // position x at the rebuild: the sort key
        eng::Vec3 pos;         // position at the rebuild
        float lo = 0, hi = 0;  // x range of the broad phase's bounds of its colliders
        float ylo = 0, yhi = 0;
        eng::ObjectId id;
    };
    struct Side {
        std::vector<Entry> entries;  // by x
        float reachLeft = 0;         // the farthest any entry's bounds reach left of its x
        float reachRight = 0;        // and right of it
    };
    // An object a look found in its box, with its distance.
    struct Seen {
        float dis = 0;
        eng::ObjectId id;
        bool taken = false;  // beyond minDis along x
    };
    void refreshIfStale(eng::World& world);
    void rebuild(eng::World& world);

    Side players_, enemies_;
    bool built_ = false;
    long long builtStep_ = 0;
    std::uint64_t builtAttaches_ = 0;
    std::uint64_t builtTags_ = 0;
    Counts counts_;
    std::vector<Seen> seen_;  // a look's finds, kept between looks for its memory only
};

}  // namespace combat
