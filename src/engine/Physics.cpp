#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/Body.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#if GB_BOX2D_SYSTEM
// Box2D's step reads the wall clock for its profile (b2World::GetProfile, which nothing here reads)
// several times per island, and every awake kinematic unit is an island of its own: in a headless
// battle those clock reads cost about a third of the time. With the system's shared library these
// definitions take the place of its own (the library reaches them through its dynamic symbol table,
// so the program's definition wins), and the step reads no clock: its profile stays at zero, nothing
// else changes. The patched static Box2D (third_party/box2d/) has the same stub in its own source.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool sameBits(float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); }

Collider* colliderOf(const b2Fixture* f) { return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

bool filtersPass(const b2Fixture* a, const b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fa.categoryBits & fb.maskBits) != 0;
}

bool overlaps(const b2Fixture* a, const b2Fixture* b) {
    return b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(), b->GetBody()->GetTransform());
}

template <class Fn>
struct QueryAll : b2QueryCallback {
    Fn fn;
    explicit QueryAll(Fn f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* f) override {
        fn(f);
        return true;
    }
};
// The box of an overlapBox query: the exact shape and the bounds the broad phase is asked with.
struct QueryBox {
    b2PolygonShape shape;
    b2AABB bounds;
};
QueryBox queryBoxOf(Vec2 a, Vec2 b) {
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    QueryBox q;
    q.shape.SetAsBox(std::max((hi.x - lo.x) * 0.5f, 1e-4f), std::max((hi.y - lo.y) * 0.5f, 1e-4f),
                     {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0);
    q.bounds = b2AABB{{lo.x, lo.y}, {hi.x, hi.y}};
    return q;
}

// How close to the edge the decisions below leave a shape to Box2D's own test, in world units: a
// fixed part, and a part that grows with the size of the coordinates involved (`scale`, the
// largest of them), since Box2D's distances are good to a few units in the last place of those
// (about 1e-6 on the field, about 1e-3 along a sweep 10 km long).
constexpr float kEdgeMargin = 1e-4f;
constexpr float kEdgeMarginPerUnit = 1e-6f;

// The core of a fixture's shape (the shape without the skin Box2D puts round polygons) in world
// units: an axis-aligned box for a box on an unrotated body (every unit and field collider), a
// point for a circle. None for any other shape, which always takes Box2D's own test.
struct Core {
    bool point = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a point has x0 == x1, y0 == y1
    float radius = 0;                      // the skin (polygons) or the circle's radius
};
[[gnu::always_inline]] inline std::optional<Core> coreOf(const b2Shape* shape, const b2Transform& xf) {
    if (shape->GetType() == b2Shape::e_circle) {
        const b2Vec2 c = b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p);
        return Core{true, c.x, c.y, c.x, c.y, shape->m_radius};
    }
    if (shape->GetType() != b2Shape::e_polygon || xf.q.s != 0.0f || xf.q.c != 1.0f) return std::nullopt;
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    const b2Vec2* v = poly->m_vertices;
    // SetAsBox's corners, in its order: lower left, lower right, upper right, upper left.
    if (poly->m_count != 4 || v[0].y != v[1].y || v[1].x != v[2].x || v[2].y != v[3].y || v[3].x != v[0].x)
        return std::nullopt;
    return Core{false,
                std::min(v[0].x, v[1].x) + xf.p.x,
                std::min(v[0].y, v[2].y) + xf.p.y,
                std::max(v[0].x, v[1].x) + xf.p.x,
                std::max(v[0].y, v[2].y) + xf.p.y,
                shape->m_radius};
}

// Whether two shapes whose cores lie `dx` and `dy` apart along x and y (0 where they overlap along
// that axis) lie within `reach` of each other, or none when their distance is too close to it to
// tell (see kEdgeMargin).
[[gnu::always_inline]] inline std::optional<bool> clearlyWithin(float dx, float dy, float reach, float scale) {
    const float margin = kEdgeMargin + kEdgeMarginPerUnit * scale;
    const float d2 = dx * dx + dy * dy;
    const float outer = reach + margin;
    if (d2 > outer * outer) return false;
    const float inner = reach - margin;
    if (inner > 0 && d2 < inner * inner) return true;
    return std::nullopt;
}

[[gnu::always_inline]] inline float largestOf(std::initializer_list<float> values) {
    float m = 0;
    for (float v : values) m = std::max(m, std::fabs(v));
    return m;
}

// b2TestOverlap's answer for the query box against a fixture's core, without its distance
// iterations where the answer is clear: Box2D counts two shapes as overlapping when their cores
// are no farther apart than the sum of their radii.
[[gnu::always_inline]] inline std::optional<bool> clearBoxOverlap(const QueryBox& q, const b2Fixture* f) {
    const std::optional<Core> c = coreOf(f->GetShape(), f->GetBody()->GetTransform());
    if (!c) return std::nullopt;
    const b2Vec2* v = q.shape.m_vertices;  // lower left, lower right, upper right, upper left
    const float dx = std::max({v[0].x - c->x1, c->x0 - v[1].x, 0.0f});
    const float dy = std::max({v[0].y - c->y1, c->y0 - v[2].y, 0.0f});
    return clearlyWithin(dx, dy, q.shape.m_radius + c->radius, largestOf({v[0].x, v[0].y, v[2].x, v[2].y, c->x0, c->y0, c->x1, c->y1}));
}

// sweepCircle's answer for a fixture's core against a sweep straight along y from `from` to `to`
// (equal x), where it is clear: a hit when the core comes within the sweep's `radius` of the
// path, a circle's own radius added.
[[gnu::always_inline]] inline std::optional<bool> clearSweepHit(b2Vec2 from, b2Vec2 to, float radius, const b2Fixture* f) {
    const std::optional<Core> c = coreOf(f->GetShape(), f->GetBody()->GetTransform());
    if (!c) return std::nullopt;
    const float ylo = std::min(from.y, to.y), yhi = std::max(from.y, to.y);
    const float dx = std::max({c->x0 - from.x, from.x - c->x1, 0.0f});
    const float dy = std::max({c->y0 - yhi, ylo - c->y1, 0.0f});
    const float reach = radius + (c->point ? c->radius : 0.0f);
    return clearlyWithin(dx, dy, reach, largestOf({from.x, ylo, yhi, c->x0, c->y0, c->x1, c->y1}));
}

// The exact test of overlapBox, after the broad phase: the fixture's shape against the box.
bool shapeOverlaps(const QueryBox& q, const b2Fixture* f) {
    if (const std::optional<bool> clear = clearBoxOverlap(q, f)) return *clear;
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&q.shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
}

// The fattened bounds the broad phase holds for child `i` of a fixture. A fixture's proxies are
// b2FixtureProxy records whose first member is the bounds GetAABB hands out.
const b2AABB& fatBoundsOf(const b2World& w, const b2Fixture* f, int32 i) {
    const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(i));
    return w.GetContactManager().m_broadPhase.GetFatAABB(proxy->proxyId);
}

template <class Fn>
void queryAabb(const b2World& w, b2AABB box, Fn fn) {
    QueryAll<Fn> q(std::move(fn));
    w.QueryAABB(&q, box);
}

}  // namespace

class Physics::Listener : public b2ContactListener {
public:
    explicit Listener(Physics& p) : p_(p) {}
    void BeginContact(b2Contact* c) override {
        const b2Fixture* a = c->GetFixtureA();
        const b2Fixture* b = c->GetFixtureB();
        p_.contacts_.push_back({p_.hitOf(a), p_.hitOf(b), a->IsSensor() || b->IsSensor()});
    }

private:
    Physics& p_;
};

Physics::Physics(World& world)
    : owner_(world), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
}

Physics::~Physics() = default;

void Physics::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }
Vec2 Physics::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

ColliderHit Physics::hitOf(const b2Fixture* f) const {
    const Collider* c = colliderOf(f);
    return {c->objectId(), c->index()};
}

void Physics::buildFixtures(GameObject& obj, b2Body* body, Vec2 scale) {
    int i = 0;
    const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    for (Collider* c : obj.getAll<Collider>()) {
        c->index_ = i++;
        b2FixtureDef fd;
        b2PolygonShape box;
        b2CircleShape circle;
        const b2Vec2 off(c->offset.x * scale.x, c->offset.y * scale.y);
        if (c->shape == Collider::Shape::box) {
            box.SetAsBox(std::max(c->size.x * sx * 0.5f, 0.005f), std::max(c->size.y * sy * 0.5f, 0.005f), off, 0);
            fd.shape = &box;
        } else {
            circle.m_radius = std::max(c->radius * std::max(sx, sy), 0.005f);
            circle.m_p = off;
            fd.shape = &circle;
        }
        fd.isSensor = c->trigger;
        fd.density = c->density;
        fd.friction = c->friction;
        fd.restitution = c->restitution;
        fd.filter.categoryBits = c->category;
        fd.filter.maskBits = c->mask;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->fixture_ = body->CreateFixture(&fd);
    }
}

void Physics::attach(GameObject& obj) {
    detach(obj);
    if (obj.getAll<Collider>().empty() && !obj.get<Body>()) return;
    Body* b = obj.get<Body>();
    b2BodyDef def;
    def.type = !b ? b2_staticBody
               : b->type_ == Body::Type::dynamic ? b2_dynamicBody
               : b->type_ == Body::Type::kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
    const Transform2D t = obj.worldTransform();
    def.position.Set(t.tx, t.ty);
    def.angle = t.rotationDeg() * kDegToRad;
    // Bodies moved by transform never wake by themselves; asleep they would miss contacts.
    def.allowSleep = false;
    if (b) {
        def.gravityScale = b->gravityScale_;
        def.linearDamping = b->linearDamping_;
        def.angularDamping = b->angularDamping_;
        def.fixedRotation = b->fixedRotation_;
        def.bullet = b->bullet_;
    }
    b2Body* body = world_->CreateBody(&def);
    ++attaches_;
    const Vec2 scale = t.scale();
    buildFixtures(obj, body, scale);
    if (b) b->body_ = body;
    index_[obj.id()] = entries_.size();
    Entry e{};
    e.object = obj.id();
    e.body = body;
    e.pos = {t.tx, t.ty};
    e.rot = t.rotationDeg();
    e.scale = scale;
    Marks m;
    noteKind(e, m);
    entries_.push_back(e);
    marks_.push_back(m);
}

void Physics::noteKind(const Entry& e, Marks& m) {
    m.dynamic = e.body->GetType() == b2_dynamicBody;
    m.staticSensor = false;
    if (!m.dynamic)
        for (const b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) m.staticSensor = m.staticSensor || f->IsSensor();
}

void Physics::bodyTypeChanged(ObjectId object) {
    const auto it = index_.find(object);
    if (it == index_.end()) return;
    noteKind(entries_[it->second], marks_[it->second]);
    if (marks_[it->second].dynamic) unwatch(it->second);  // the step moves it now
}

void Physics::unwatch(std::size_t i) {
    if (!marks_[i].watched) return;
    marks_[i].watched = false;
    if (GameObject* o = owner_.get(entries_[i].object)) o->bodyWatched_ = false;
}

void Physics::detach(GameObject& obj) {
    auto it = index_.find(obj.id());
    if (it == index_.end()) return;
    const std::size_t i = it->second;
    b2Body* body = entries_[i].body;
    obj.bodyWatched_ = false;
    for (Collider* c : obj.getAll<Collider>()) c->fixture_ = nullptr;
    if (Body* b = obj.get<Body>()) b->body_ = nullptr;
    // Forget pairs that name this body's fixtures before Box2D frees them.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        std::erase_if(staticPairs_, [f](const auto& p) { return p.first == f || p.second == f; });
    world_->DestroyBody(body);
    index_.erase(it);
    if (i + 1 != entries_.size()) {
        entries_[i] = entries_.back();
        marks_[i] = marks_.back();
        index_[entries_[i].object] = i;
    }
    entries_.pop_back();
    marks_.pop_back();
}

void Physics::Entry::remember(const Transform2D& t, float rotationDeg) {
    la = t.a, lb = t.b, lc = t.c, ld = t.d;
    lastRot = rotationDeg;
    lastScale = t.scale();
    seen = true;
}

void Physics::syncToBodies() {
    for (ObjectId id : mayHaveMoved_)
        if (const auto it = index_.find(id); it != index_.end()) marks_[it->second].watched = false;
    mayHaveMoved_.clear();
    // No body is made or removed in here: the two arrays stand.
    Marks* const marks = marks_.data();
    Entry* const entries = entries_.data();
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        Marks& m = marks[i];
        if (m.watched) continue;  // its object is as it was at the last sync, and so is the body
        Entry& e = entries[i];
        GameObject* o = owner_.get(e.object);
        if (!o) continue;
        const Transform2D t = o->worldTransform();
        const Vec2 pos{t.tx, t.ty};
        // Compared bit for bit: 0 and -0 give different angles (atan2), and NaN is never equal.
        if (!e.seen || !sameBits(t.a, e.la) || !sameBits(t.b, e.lb) || !sameBits(t.c, e.lc) || !sameBits(t.d, e.ld))
            e.remember(t, t.rotationDeg());
        const float rot = e.lastRot;
        const Vec2 scale = e.lastScale;
        if (std::fabs(std::fabs(scale.x) - std::fabs(e.scale.x)) > 1e-6f || std::fabs(std::fabs(scale.y) - std::fabs(e.scale.y)) > 1e-6f ||
            (scale.x < 0) != (e.scale.x < 0)) {
            while (b2Fixture* f = e.body->GetFixtureList()) {
                std::erase_if(staticPairs_, [f](const auto& p) { return p.first == f || p.second == f; });
                e.body->DestroyFixture(f);
            }
            buildFixtures(*o, e.body, scale);
            e.scale = scale;
            noteKind(e, m);
        }
        if (pos != e.pos || rot != e.rot) {
            e.body->SetTransform({pos.x, pos.y}, rot * kDegToRad);
            e.pos = pos;
            e.rot = rot;
        }
        // A root object's transform changes only by a write to it, which unwatches it; a child's
        // moves with its parents, a posed one's with its animator, a dynamic body's with the step.
        if (!m.dynamic && o->parent_.isNone() && o->poseSlot_ == 0) {
            m.watched = true;
            o->bodyWatched_ = true;
        }
    }
}

void Physics::syncFromBodies() {
    const Marks* const marks = marks_.data();
    Entry* const entries = entries_.data();
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (!marks[i].dynamic) continue;
        Entry& e = entries[i];
        GameObject* o = owner_.get(e.object);
        if (!o) continue;
        const b2Vec2 p = e.body->GetPosition();
        const float rot = e.body->GetAngle() / kDegToRad;
        const Vec3 old = o->position();
        o->setPosition(Vec3{p.x, p.y, old.z});
        // World rotation to local: subtract the parent's (objects with bodies usually sit at the root).
        float parentRot = 0;
        if (GameObject* parent = owner_.get(o->parent())) parentRot = parent->worldTransform().rotationDeg();
        o->setLocalRotation(rot - parentRot);
        e.pos = {p.x, p.y};
        e.rot = rot;
        // A root's world rotation is the body's angle as just given: the next sync takes it from
        // here while the object's transform stays as written now, rather than working it back
        // out of the transform (through atan2, a few bits off), which would set the body anew
        // every step for nothing.
        if (o->parent().isNone()) e.remember(o->worldTransform(), rot);
    }
}

void Physics::findStaticTriggerPairs() {
    std::set<std::pair<const b2Fixture*, const b2Fixture*>> now;
    const Marks* const marks = marks_.data();
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (!marks[i].staticSensor) continue;
        const Entry& e = entries_[i];
        if (!e.body->IsEnabled()) continue;
        for (b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor()) continue;
            queryAabb(*world_, f->GetAABB(0), [&](b2Fixture* other) {
                if (other->GetBody() == f->GetBody() || other->GetBody()->GetType() == b2_dynamicBody) return;
                if (!filtersPass(f, other) || !overlaps(f, other)) return;
                const b2Fixture* lo = f < other ? f : other;
                const b2Fixture* hi = f < other ? other : f;
                const std::pair<const b2Fixture*, const b2Fixture*> key{lo, hi};
                if (!now.insert(key).second) return;
                if (!staticPairs_.count(key)) contacts_.push_back(ContactEvent{hitOf(key.first), hitOf(key.second), true});
            });
        }
    }
    staticPairs_ = std::move(now);
}

void Physics::step(float seconds) {
    syncToBodies();
    world_->Step(seconds, 8, 3);
    syncFromBodies();
    findStaticTriggerPairs();
}

std::vector<ContactEvent> Physics::takeContacts() { return std::exchange(contacts_, {}); }

std::vector<ColliderHit> Physics::overlapBox(Vec2 a, Vec2 b) const {
    if (queryLog_) queryLog_->push_back({PhysicsQuery::Kind::box, a, b, 0});
    const QueryBox q = queryBoxOf(a, b);
    std::vector<ColliderHit> out;
    queryAabb(*world_, q.bounds, [&](b2Fixture* f) {
        // The broad phase reports by fattened bounds; only an exact overlap counts.
        if (shapeOverlaps(q, f)) out.push_back(hitOf(f));
    });
    return out;
}

struct Physics::LastBox {
    std::array<float, 4> corners;  // a.x, a.y, b.x, b.y, compared bit for bit
    QueryBox box;
};

bool Physics::overlapsBox(ObjectId object, Vec2 a, Vec2 b) const {
    const auto it = index_.find(object);
    if (it == index_.end()) return false;
    const b2Body* body = entries_[it->second].body;
    // A disabled body has no proxies, so the broad phase would not report it.
    if (!body->IsEnabled()) return false;
    const std::array<float, 4> corners{a.x, a.y, b.x, b.y};
    if (!lastBox_ || std::memcmp(lastBox_->corners.data(), corners.data(), sizeof corners) != 0) {
        if (!lastBox_) lastBox_ = std::make_unique<LastBox>();
        lastBox_->corners = corners;
        lastBox_->box = queryBoxOf(a, b);
    }
    const QueryBox& q = lastBox_->box;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const int32 children = f->GetShape()->GetChildCount();
        for (int32 i = 0; i < children; ++i)
            if (b2TestOverlap(fatBoundsOf(*world_, f, i), q.bounds) && shapeOverlaps(q, f)) return true;
    }
    return false;
}

std::optional<std::pair<Vec2, Vec2>> Physics::broadBounds(ObjectId object) const {
    const auto it = index_.find(object);
    if (it == index_.end()) return std::nullopt;
    return boundsOf(entries_[it->second].body);
}

std::optional<std::pair<Vec2, Vec2>> Physics::boundsOf(const b2Body* body) const {
    if (!body->IsEnabled()) return std::nullopt;
    std::optional<std::pair<Vec2, Vec2>> out;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const int32 children = f->GetShape()->GetChildCount();
        for (int32 i = 0; i < children; ++i) {
            const b2AABB& fat = fatBoundsOf(*world_, f, i);
            const Vec2 lo{fat.lowerBound.x, fat.lowerBound.y}, hi{fat.upperBound.x, fat.upperBound.y};
            if (!out) {
                out.emplace(lo, hi);
                continue;
            }
            out->first = {std::min(out->first.x, lo.x), std::min(out->first.y, lo.y)};
            out->second = {std::max(out->second.x, hi.x), std::max(out->second.y, hi.y)};
        }
    }
    return out;
}

std::vector<ColliderHit> Physics::sweepCircle(Vec2 origin, float radius, Vec2 direction) const {
    if (queryLog_) queryLog_->push_back({PhysicsQuery::Kind::sweep, origin, direction, radius});
    std::vector<ColliderHit> out;
    const float len = direction.length();
    if (len <= 0) return out;
    // "Without end" is a segment longer than any field: 10 km.
    constexpr float kFar = 10000.0f;
    const Vec2 dir = direction * (1.0f / len);
    const Vec2 end = origin + dir * kFar;
    b2EdgeShape path;
    path.SetTwoSided({origin.x, origin.y}, {end.x, end.y});
    b2DistanceProxy pathProxy;
    pathProxy.Set(&path, 0);
    b2Transform identity;
    identity.SetIdentity();
    const b2AABB box{{std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius},
                     {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius}};
    const bool alongY = end.x == origin.x;
    queryAabb(*world_, box, [&](b2Fixture* f) {
        if (alongY)
            if (const std::optional<bool> clear = clearSweepHit({origin.x, origin.y}, {end.x, end.y}, radius, f)) {
                if (*clear) out.push_back(hitOf(f));
                return;
            }
        b2DistanceInput in;
        in.proxyA = pathProxy;
        in.proxyB.Set(f->GetShape(), 0);
        in.transformA = identity;
        in.transformB = f->GetBody()->GetTransform();
        in.useRadii = false;  // measure core shapes; only a circle's own radius is added back
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput res;
        b2Distance(&res, &cache, &in);
        const float shapeRadius = f->GetShape()->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.0f;
        // The sweep starts at the circle's centre: what lies behind the start counts only within
        // the starting circle, which the distance to the segment already gives.
        if (res.distance - shapeRadius <= radius) out.push_back(hitOf(f));
    });
    return out;
}

std::vector<ColliderHit> Physics::overlapPoint(Vec2 p) const {
    if (queryLog_) queryLog_->push_back({PhysicsQuery::Kind::point, p, p, 0});
    std::vector<ColliderHit> out;
    queryAabb(*world_, b2AABB{{p.x - 1e-4f, p.y - 1e-4f}, {p.x + 1e-4f, p.y + 1e-4f}}, [&](b2Fixture* f) {
        if (f->TestPoint({p.x, p.y})) out.push_back(hitOf(f));
    });
    return out;
}

}  // namespace eng
