/*
 * Rebuilds a recorded field in a b2World and repeats its steps. reset() makes the initial bodies,
 * step() applies one StepRecord and hands its queries to query(), and bodies_ translates recorded
 * ids into live bodies. The recording is held by reference and must outlive this object. The query
 * and hit totals run on across reset().
 */
#include "BareReplayField.h"

#include <algorithm>

#include <box2d/b2_distance.h>

namespace bench {

namespace {

// Lets a lambda serve as Box2D's query callback; returning true keeps the query going, so no
// candidate is left out.
template <class Fn>
struct QueryAll : b2QueryCallback {
    explicit QueryAll(Fn f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* f) override {
        fn(f);
        return true;
    }
    Fn fn;
};

template <class Fn>
void queryAabb(const b2World& w, b2AABB box, Fn fn) {
    QueryAll<Fn> q(std::move(fn));
    w.QueryAABB(&q, box);
}

}  // namespace

BareReplayField::BareReplayField(const FieldRecording& recording) : rec_(recording) { reset(); }

BareReplayField::~BareReplayField() = default;

// The body pointers die with the old world, so the map is emptied before the world is replaced.
void BareReplayField::reset() {
    bodies_.clear();
    world_ = std::make_unique<b2World>(rec_.gravity);
    for (const auto& [id, r] : rec_.initial) make(id, r);
    next_ = 0;
}

void BareReplayField::make(int id, const BodyRecord& r) {
    b2Body* b = world_->CreateBody(&r.def);
    for (const FixtureRecord& fr : r.fixtures) {
        b2FixtureDef fd;
        // The lambda takes the variant's content by reference, so the pointer leads into the
        // record itself and not to a temporary; CreateFixture then clones the shape, leaving the
        // record fit for another reset().
        fd.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, fr.shape);
        fd.density = fr.density;
        fd.friction = fr.friction;
        fd.restitution = fr.restitution;
        fd.isSensor = fr.sensor;
        fd.filter = fr.filter;
        b->CreateFixture(&fd);
    }
    bodies_[id] = b;
}

// The order matters: bodies are made and retyped before the moves, because the moves look ids up
// in bodies_ and test the type that holds for this step. Ids not in the map are skipped.
bool BareReplayField::step() {
    if (next_ >= rec_.steps.size()) return false;
    const StepRecord& s = rec_.steps[next_++];
    for (int id : s.removed)
        if (auto it = bodies_.find(id); it != bodies_.end()) {
            world_->DestroyBody(it->second);
            bodies_.erase(it);
        }
    for (const auto& [id, r] : s.made) make(id, r);
    for (const auto& [id, type] : s.retyped)
        if (auto it = bodies_.find(id); it != bodies_.end()) it->second->SetType(type);
    for (const MoveRecord& m : s.moves) {
        auto it = bodies_.find(m.body);
        if (it == bodies_.end()) continue;
        b2Body* b = it->second;
        if (b->GetType() == b2_dynamicBody) continue;
        // Exact comparison works because the values are copied, not computed. Skipping unchanged
        // bodies saves the broad phase update that SetTransform brings with it.
        if (b->GetPosition() != m.position || b->GetAngle() != m.angle) b->SetTransform(m.position, m.angle);
    }
    world_->Step(0.02f, 8, 3);
    for (const eng::PhysicsQuery& q : s.queries) query(q);
    return true;
}

void BareReplayField::query(const eng::PhysicsQuery& q) {
    ++queries_;
    found_.clear();
    b2Transform identity;
    identity.SetIdentity();
    switch (q.kind) {
        case eng::PhysicsQuery::Kind::box: {
            const b2Vec2 lo{std::min(q.a.x, q.b.x), std::min(q.a.y, q.b.y)};
            const b2Vec2 hi{std::max(q.a.x, q.b.x), std::max(q.a.y, q.b.y)};
            b2PolygonShape box;
            // The minimum half extent keeps the polygon valid when two corners share a coordinate:
            // equal y values would otherwise give a box of height 0.
            box.SetAsBox(std::max((hi.x - lo.x) * 0.5f, 1e-4f), std::max((hi.y - lo.y) * 0.5f, 1e-4f),
                         {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0);
            queryAabb(*world_, b2AABB{lo, hi}, [&](b2Fixture* f) {
                if (b2TestOverlap(&box, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) found_.push_back(f);
            });
            break;
        }
        case eng::PhysicsQuery::Kind::sweep: {
            // Here q.b is a direction, normalised and stretched to kFar: (3, 4) has length 5 and
            // puts the end at the origin plus (6000, 8000). A zero direction yields no hits,
            // though the query is still counted.
            const float len = q.b.length();
            if (len <= 0) break;
            constexpr float kFar = 10000.0f;
            const b2Vec2 origin{q.a.x, q.a.y};
            const b2Vec2 end{q.a.x + q.b.x / len * kFar, q.a.y + q.b.y / len * kFar};
            b2EdgeShape path;
            path.SetTwoSided(origin, end);
            b2DistanceProxy pathProxy;
            pathProxy.Set(&path, 0);
            const b2AABB box{{std::min(origin.x, end.x) - q.radius, std::min(origin.y, end.y) - q.radius},
                             {std::max(origin.x, end.x) + q.radius, std::max(origin.y, end.y) + q.radius}};
            queryAabb(*world_, box, [&](b2Fixture* f) {
                b2DistanceInput in;
                in.proxyA = pathProxy;
                in.proxyB.Set(f->GetShape(), 0);
                in.transformA = identity;
                in.transformB = f->GetBody()->GetTransform();
                // Without radii the distance is measured to a circle's centre, so its radius is
                // subtracted below. A circle of radius 0.05 centred 0.12 from the path is 0.07
                // away, a hit for a sweep of radius 0.1.
                in.useRadii = false;
                b2SimplexCache cache;
                // b2Distance reads the count, and zero tells it to start without an earlier
                // simplex.
                cache.count = 0;
                b2DistanceOutput res;
                b2Distance(&res, &cache, &in);
                const float r = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
                if (res.distance - r <= q.radius) found_.push_back(f);
            });
            break;
        }
        case eng::PhysicsQuery::Kind::point:
            // The point is widened slightly for the broad phase; TestPoint then decides on the
            // exact position.
            queryAabb(*world_, b2AABB{{q.a.x - 1e-4f, q.a.y - 1e-4f}, {q.a.x + 1e-4f, q.a.y + 1e-4f}}, [&](b2Fixture* f) {
                if (f->TestPoint({q.a.x, q.a.y})) found_.push_back(f);
            });
            break;
    }
    hits_ += static_cast<long long>(found_.size());
}

}  // namespace bench
