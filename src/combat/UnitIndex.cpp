#include "combat/UnitIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace combat {

namespace {

// Slack on the reach of an entry's bounds, in world units: the reach is a difference of floats,
// so an entry just at the edge is looked at rather than skipped.
constexpr float kReachSlack = 1e-3f;
// Slack on the distance along x against the nearest distance, in world units: an object's distance
// is never below its distance along x, except for differences so small that their square is lost.
constexpr float kDistanceSlack = 1e-6f;

}  // namespace

void UnitIndex::refreshIfStale(eng::World& world) {
    const eng::Physics& physics = world.physics();
    if (built_ && builtStep_ == world.stepCount() && builtAttaches_ == physics.attachCount() &&
        builtTags_ == world.tagChanges())
        return;
    rebuild(world);
}

void UnitIndex::rebuild(eng::World& world) {
    ++counts_.rebuilds;
    players_.entries.clear();
    enemies_.entries.clear();
    const eng::Physics& physics = world.physics();
    physics.forEachBody([&](eng::ObjectId id, const eng::Physics::BodyBounds& boundsOf) {
        const eng::GameObject* o = world.get(id);
        if (!o) return;
        Side* side = o->compareTag("Player") ? &players_ : o->compareTag("enemy") ? &enemies_ : nullptr;
        if (!side) return;
        const auto bounds = boundsOf();
        if (!bounds) return;
        const eng::Vec3 p = o->position();
        side->entries.push_back({p.x, p, bounds->first.x, bounds->second.x, bounds->first.y, bounds->second.y, id});
    });
    for (Side* side : {&players_, &enemies_}) {
        std::sort(side->entries.begin(), side->entries.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
        side->reachLeft = 0;
        side->reachRight = 0;
        for (const Entry& e : side->entries) {
            side->reachLeft = std::max(side->reachLeft, e.x - e.lo);
            side->reachRight = std::max(side->reachRight, e.hi - e.x);
        }
        side->reachLeft += kReachSlack;
        side->reachRight += kReachSlack;
    }
    built_ = true;
    builtStep_ = world.stepCount();
    builtAttaches_ = physics.attachCount();
    builtTags_ = world.tagChanges();
}

std::optional<UnitIndex::Sighting> UnitIndex::look(eng::World& world, eng::Vec3 at, float reach, std::string_view tag,
                                                   float minDis) {
    const Side* side = tag == "Player" ? &players_ : tag == "enemy" ? &enemies_ : nullptr;
    if (!side) {
        ++counts_.declined;
        return std::nullopt;
    }
    refreshIfStale(world);
    // The box of UnitCommon::lookAhead and the bounds the broad phase is asked with.
    const eng::Vec2 a{at.x + reach, at.y + UnitCommon::kDetectHalfHeight};
    const eng::Vec2 b{at.x, at.y - UnitCommon::kDetectHalfHeight};
    const eng::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const eng::Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    const eng::Physics& physics = world.physics();
    const std::vector<Entry>& v = side->entries;

    // Outwards from the unit's x both ways. Every object's distance is at least its distance along
    // x, so once an entry is farther along x than the nearest object taken, nothing beyond it can
    // come first; and no entry beyond the reach of the side's bounds can touch the box.
    float best = std::numeric_limits<float>::infinity();
    std::vector<Seen>& seen = seen_;
    seen.clear();
    bool moved = false;
    auto visit = [&](const Entry& e) {
        if (e.lo > hi.x || e.hi < lo.x || e.ylo > hi.y || e.yhi < lo.y) return;
        const eng::GameObject* o = world.get(e.id);
        if (!o) return;
        const eng::Vec3 p = o->position();
        if (p != e.pos) {
            moved = true;
            return;
        }
        if (!UnitCommon::live(world, e.id) || !o->compareTag(tag) || !physics.overlapsBox(e.id, a, b)) return;
        const float dis = UnitCommon::distance(at, p);
        const bool taken = minDis < 0 || std::fabs(at.x - p.x) > minDis;
        seen.push_back({dis, e.id, taken});
        if (taken) best = std::min(best, dis);
    };
    const auto start = std::lower_bound(v.begin(), v.end(), at.x, [](const Entry& e, float x) { return e.x < x; });
    auto up = start;
    auto down = start;
    for (;;) {
        const bool upOpen = up != v.end() && up->x - side->reachLeft <= hi.x && std::fabs(at.x - up->x) - kDistanceSlack <= best;
        const bool downOpen =
            down != v.begin() && std::prev(down)->x + side->reachRight >= lo.x && std::fabs(at.x - std::prev(down)->x) - kDistanceSlack <= best;
        if (!upOpen && !downOpen) break;
        // The nearer of the two along x first, so that `best` closes in early.
        if (upOpen && (!downOpen || std::fabs(at.x - up->x) <= std::fabs(at.x - std::prev(down)->x))) {
            visit(*up++);
        } else {
            visit(*--down);
        }
        if (moved) break;
    }
    if (moved) {
        ++counts_.declined;
        return std::nullopt;
    }

    // The walk of the sorted list: nearest first, up to the first object taken.
    std::sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) { return x.dis < y.dis; });
    Sighting out;
    for (std::size_t i = 0; i < seen.size() && seen[i].dis <= best; ++i) {
        // Two objects at the same distance come in the box query's own order.
        if (i + 1 < seen.size() && seen[i + 1].dis == seen[i].dis) {
            ++counts_.declined;
            return std::nullopt;
        }
        out.examined = seen[i].id;
        if (seen[i].taken) {
            out.target = seen[i].id;
            break;
        }
    }
    ++counts_.answered;
    return out;
}

}  // namespace combat
