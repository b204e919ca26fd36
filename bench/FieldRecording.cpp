/*
 * Turns a running field into a FieldRecording by comparing the Box2D body list before and after
 * each step. record() gives every body a number, describes new bodies with describe() and matches
 * old ones through keyOf(). The numbers are what the later steps use to refer to a body.
 */
#include "FieldRecording.h"

#include <map>

#include "RealCrowdedField.h"
#include "engine/World.h"

namespace bench {

namespace {

// Copies the state and shapes by value, so the record stays usable after the body is destroyed.
// Box2D's fixture list runs from newest to oldest, and the record keeps that order.
BodyRecord describe(const b2Body& b) {
    BodyRecord r;
    r.def.type = b.GetType();
    r.def.position = b.GetPosition();
    r.def.angle = b.GetAngle();
    r.def.linearVelocity = b.GetLinearVelocity();
    r.def.angularVelocity = b.GetAngularVelocity();
    r.def.linearDamping = b.GetLinearDamping();
    r.def.angularDamping = b.GetAngularDamping();
    r.def.allowSleep = b.IsSleepingAllowed();
    r.def.awake = b.IsAwake();
    r.def.fixedRotation = b.IsFixedRotation();
    r.def.bullet = b.IsBullet();
    r.def.enabled = b.IsEnabled();
    r.def.gravityScale = b.GetGravityScale();
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
        FixtureRecord fr;
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: fr.shape = *static_cast<const b2CircleShape*>(s); break;
            case b2Shape::e_polygon: fr.shape = *static_cast<const b2PolygonShape*>(s); break;
            case b2Shape::e_edge: fr.shape = *static_cast<const b2EdgeShape*>(s); break;
            // Inside the switch this continues the fixture loop, so a shape of another type is
            // left out of the record.
            default: continue;  // the engine makes no chains
        }
        fr.density = f->GetDensity();
        fr.friction = f->GetFriction();
        fr.restitution = f->GetRestitution();
        fr.sensor = f->IsSensor();
        fr.filter = f->GetFilterData();
        r.fixtures.push_back(fr);
    }
    return r;
}

// A body is known by its address and its first fixture's owner, so that a body made where a
// removed one was counts as new.
using Key = std::pair<const b2Body*, std::uintptr_t>;
// A body without fixtures gets owner 0. A body whose first fixture comes to have another owner no
// longer matches its key and is recorded as removed and made anew.
Key keyOf(const b2Body* b) {
    const b2Fixture* f = b->GetFixtureList();
    return {b, f ? const_cast<b2Fixture*>(f)->GetUserData().pointer : 0};
}

}  // namespace

FieldRecording FieldRecording::record(RealCrowdedField& field, int steps) {
    FieldRecording rec;
    eng::Physics& physics = field.world().physics();
    b2World& w = physics.box2d();
    rec.gravity = w.GetGravity();
    std::map<Key, std::pair<int, b2BodyType>> known;
    int next = 0;
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        known[keyOf(b)] = {next, b->GetType()};
        rec.initial.emplace_back(next++, describe(*b));
    }
    rec.steps.resize(static_cast<std::size_t>(steps));
    for (StepRecord& s : rec.steps) {
        // Recording is on just around the step, so s.queries holds what this step asked and
        // nothing from between steps.
        physics.recordQueries(&s.queries);
        field.step();
        physics.recordQueries(nullptr);
        std::map<Key, std::pair<int, b2BodyType>> now;
        for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
            const Key k = keyOf(b);
            int id;
            if (auto it = known.find(k); it != known.end()) {
                id = it->second.first;
                if (it->second.second != b->GetType()) s.retyped.emplace_back(id, b->GetType());
                // Matched bodies leave the map, so what remains after the loop is gone from the
                // world. With bodies 0 and 1 known, a step that shows 0 and a new one gives the
                // new one number 2 and lists 1 as removed.
                known.erase(it);
            } else {
                // Numbers are not reused, so a removed body's number cannot later point to a
                // different one.
                id = next++;
                s.made.emplace_back(id, describe(*b));
            }
            now[k] = {id, b->GetType()};
            // Dynamic bodies are left out because the solver moves them in the replay too.
            if (b->GetType() != b2_dynamicBody) s.moves.push_back({id, b->GetPosition(), b->GetAngle()});
        }
        for (const auto& [k, v] : known) s.removed.push_back(v.first);
        known = std::move(now);
    }
    return rec;
}

long long FieldRecording::queryCount() const {
    long long n = 0;
    for (const StepRecord& s : steps) n += static_cast<long long>(s.queries.size());
    return n;
}

double FieldRecording::meanBodies() const {
    // Without steps the starting count is returned, which also avoids dividing by zero.
    if (steps.empty()) return static_cast<double>(initial.size());
    double bodies = static_cast<double>(initial.size()), sum = 0;
    for (const StepRecord& s : steps) {
        // The count is carried from step to step: 10 bodies at the start, 2 made in the first step
        // and 4 removed in the second give 12 and 8, a mean of 10.
        bodies += static_cast<double>(s.made.size()) - static_cast<double>(s.removed.size());
        sum += bodies;
    }
    return sum / static_cast<double>(steps.size());
}

}  // namespace bench
