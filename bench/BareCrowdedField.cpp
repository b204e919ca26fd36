/*
 * Builds a CrowdedField layout straight into a b2World and advances it one fixed step at a time.
 * The constructor makes the ground, kinematic units and dynamic flyers; step() then moves units,
 * relaunches flyers whose life is up, steps the world and runs detect() for units whose countdown
 * has ended. A unit's side travels as 1 or 2 in its body's user data, which detect() compares.
 * found_ is shared scratch space, refilled by each detection.
 */
#include "BareCrowdedField.h"

#include <algorithm>

#include <box2d/box2d.h>

namespace bench {

namespace {

constexpr float kStep = 0.02f;

// Narrows the broad phase's candidates to real overlaps and stores them with their squared
// distance from `from`. The box is already in world coordinates, hence the identity transform on
// its side of the test.
struct BoxQuery : b2QueryCallback {
    b2PolygonShape box;
    std::vector<std::pair<float, b2Body*>>* out = nullptr;
    b2Vec2 from;
    bool ReportFixture(b2Fixture* f) override {
        b2Transform identity;
        identity.SetIdentity();
        if (b2TestOverlap(&box, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out->emplace_back((f->GetBody()->GetPosition() - from).LengthSquared(), f->GetBody());
        return true;
    }
};

}  // namespace

BareCrowdedField::BareCrowdedField(const CrowdedField& field) : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    {
        b2BodyDef def;
        def.position.Set(0, CrowdedField::kGroundY);
        def.allowSleep = false;
        b2Body* ground = world_->CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents: the strip is 30 wide and 0.4 high, so its top lies at -1.65
        // + 0.2 = -1.45.
        box.SetAsBox(15, 0.2f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.filter.categoryBits = 1;
        ground->CreateFixture(&fd);
    }
    for (const UnitLayout& u : field.units) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(u.x, u.y);
        def.allowSleep = false;
        b2Body* body = world_->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(CrowdedField::kUnitW / 2, CrowdedField::kUnitH / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.filter.categoryBits = 2;
        // A zero mask keeps units from colliding with anything, but QueryAABB ignores filters, so
        // detection still finds them.
        fd.filter.maskBits = 0;
        // The side, for the detection's tag test.
        fd.userData.pointer = u.hero ? 1 : 2;
        body->CreateFixture(&fd);
        body->GetUserData().pointer = u.hero ? 1 : 2;
        // step() decrements before it tests, so phase 0 detects in the first step and phase 9 in
        // the tenth.
        units_.push_back({u, body, u.phase + 1});
    }
    for (const FlyerLayout& s : field.flyers) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, CrowdedField::kLaunchY);
        def.allowSleep = false;
        b2Body* body = world_->CreateBody(&def);
        // Both shapes are declared outside the branches because fd.shape is a plain pointer that
        // must stay valid until CreateFixture copies the shape.
        b2PolygonShape box;
        b2CircleShape ball;
        b2FixtureDef fd;
        if (s.projectile) {
            ball.m_radius = 0.05f;
            fd.shape = &ball;
            fd.density = 127;
        } else {
            box.SetAsBox(0.05f, 0.05f);
            fd.shape = &box;
            fd.density = 100;
        }
        fd.friction = 0.4f;
        fd.filter.categoryBits = s.projectile ? 4 : 8;
        fd.filter.maskBits = 1;
        body->CreateFixture(&fd);
        // With life 60 and phase 10 the age starts at 50 and the first launch comes in the tenth
        // step; until then the body simply falls.
        flyers_.push_back({s, body, s.life - s.phase});
    }
}

BareCrowdedField::~BareCrowdedField() = default;

void BareCrowdedField::detect(const Unit& u) {
    const b2Vec2 at = u.body->GetPosition();
    const float s = u.layout.speed >= 0 ? 1.0f : -1.0f;
    const b2Vec2 a{at.x + u.layout.detectDis * s, at.y + 0.1f}, b{at.x, at.y - 0.1f};
    // A unit walking left has its far corner at the smaller x, so the corners are put in order
    // first: at x = 1 with reach 0.2 the box spans 0.8 to 1.
    const b2Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    BoxQuery q;
    q.box.SetAsBox((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0);
    found_.clear();
    q.out = &found_;
    q.from = at;
    world_->QueryAABB(&q, b2AABB{lo, hi});
    std::sort(found_.begin(), found_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // The unit's own body is among the hits at distance 0; looking for the other side's number
    // passes over it.
    const uintptr_t other = u.layout.hero ? 2 : 1;
    target_ = nullptr;
    for (const auto& [d, body] : found_)
        if (body->GetUserData().pointer == other) {
            target_ = body;
            break;
        }
    ++detections_;
}

void BareCrowdedField::step() {
    for (Unit& u : units_) {
        b2Vec2 p = u.body->GetPosition();
        p.x += u.layout.speed;
        if (p.x > CrowdedField::kRight) p.x = CrowdedField::kLeft;
        if (p.x < CrowdedField::kLeft) p.x = CrowdedField::kRight;
        u.body->SetTransform(p, 0);
    }
    for (Flyer& f : flyers_) {
        if (++f.age < f.layout.life) continue;
        f.age = 0;
        f.body->SetTransform({f.layout.x, CrowdedField::kLaunchY}, 0);
        // SetTransform leaves the velocity alone, so without this the body would keep the speed it
        // had when its life ended.
        f.body->SetLinearVelocity({f.layout.vx, f.layout.vy});
    }
    world_->Step(kStep, 8, 3);
    for (Unit& u : units_)
        if (--u.countdown == 0) {
            u.countdown = u.layout.period;
            detect(u);
        }
}

}  // namespace bench
