#pragma once
// What the physics world of a real field did over a run of steps, in Box2D's own terms, so that a
// bare Box2D world can do the same work with nothing of the engine or the game around it: the
// bodies at the start (shapes, types, filters, motion), and per step the bodies made, removed and
// switched in type, the transforms the engine gave the non-dynamic ones, and the queries asked.
#include <utility>
#include <variant>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Physics.h"

namespace bench {

class RealCrowdedField;

struct FixtureRecord {
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> shape;
    float density = 0, friction = 0, restitution = 0;
    bool sensor = false;
    b2Filter filter;
};

struct BodyRecord {
    b2BodyDef def;
    std::vector<FixtureRecord> fixtures;
};

struct MoveRecord {
    int body;
    b2Vec2 position;
    float angle;
};

struct StepRecord {
    std::vector<std::pair<int, BodyRecord>> made;
    std::vector<int> removed;
    std::vector<std::pair<int, b2BodyType>> retyped;
    std::vector<MoveRecord> moves;  // every non-dynamic body after the step
    std::vector<eng::PhysicsQuery> queries;
};

struct FieldRecording {
    b2Vec2 gravity{0, 0};
    std::vector<std::pair<int, BodyRecord>> initial;
    std::vector<StepRecord> steps;

    // Runs `steps` steps of the field, recording them.
    static FieldRecording record(RealCrowdedField& field, int steps);

    long long queryCount() const;
    double meanBodies() const;  // bodies in the world, averaged over the steps
};

}  // namespace bench
