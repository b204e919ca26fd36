#pragma once
// The physics world (Box2D underneath) as the engine uses it: one Box2D body per object with
// colliders, moved to match transforms before each step, contacts collected during the step and
// handed out after it, and the queries game code needs.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <set>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ObjectId.h"

class b2World;
class b2Body;
class b2Fixture;

namespace eng {

class World;
class GameObject;
class Collider;
struct Transform2D;

struct ColliderHit {
    ObjectId object;
    int collider = 0;  // index among the object's colliders
    friend bool operator==(const ColliderHit&, const ColliderHit&) = default;
};

// One query as it was asked, for measuring tools that replay the same queries elsewhere: a box
// (a, b its corners), a circle swept from a along the direction b with `radius`, or the point a.
// World units.
struct PhysicsQuery {
    enum class Kind : unsigned char { box, sweep, point };
    Kind kind = Kind::box;
    Vec2 a, b;
    float radius = 0;
};

struct ContactEvent {
    ColliderHit a, b;
    bool trigger = false;  // at least one of the two is a trigger
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();

    void setGravity(Vec2 g);
    Vec2 gravity() const;

    // Builds (or rebuilds) the object's body and fixtures; removes them.
    void attach(GameObject& obj);
    void detach(GameObject& obj);

    // One step of `seconds`: transforms -> bodies, world step, bodies -> transforms, contacts.
    void step(float seconds);
    // Contacts that began during the last step, including trigger overlaps between two bodies that
    // Box2D itself does not pair (static or kinematic on both sides).
    std::vector<ContactEvent> takeContacts();

    // Colliders overlapping the axis-aligned box with corners a and b.
    std::vector<ColliderHit> overlapBox(Vec2 a, Vec2 b) const;
    // Colliders touched by a circle of `radius` swept from `origin` along `direction` without end.
    std::vector<ColliderHit> sweepCircle(Vec2 origin, float radius, Vec2 direction) const;
    // Colliders containing the point.
    std::vector<ColliderHit> overlapPoint(Vec2 p) const;

    // Every later query is appended to `log` until it is set back to null; the log must outlive
    // its use. Recording costs nothing when no log is set.
    void recordQueries(std::vector<PhysicsQuery>* log) { queryLog_ = log; }

    // Whether overlapBox(a, b) would report at least one collider of the object: the same two
    // tests (the broad phase's fattened bounds, then the exact shapes), asked of that one body.
    // False for an object without a body.
    bool overlapsBox(ObjectId object, Vec2 a, Vec2 b) const;
    // The union of the fattened bounds the broad phase keeps for the object's colliders (what
    // overlapBox tests first), lowest corner then highest; none for an object without a body or
    // without colliders. Good until the next step or attach.
    std::optional<std::pair<Vec2, Vec2>> broadBounds(ObjectId object) const;
    // Bodies made so far (attach, rebuilds included). A cache of body positions or bounds taken
    // between two steps stays good while this count stands.
    std::uint64_t attachCount() const { return attaches_; }
    // Calls `fn(object, bounds)` for every body, in no particular order; `bounds()` gives what
    // broadBounds(object) would, worked out only when called (no lookup of the object).
    class BodyBounds {
    public:
        std::optional<std::pair<Vec2, Vec2>> operator()() const { return physics_.boundsOf(body_); }

    private:
        friend class Physics;
        BodyBounds(const Physics& p, const b2Body* b) : physics_(p), body_(b) {}
        const Physics& physics_;
        const b2Body* body_;
    };
    template <class Fn>
    void forEachBody(Fn&& fn) const {
        for (const Entry& e : entries_) fn(e.object, BodyBounds(*this, e.body));
    }

    // Body::setType tells the world here after changing its body's type, so that the walks of
    // every step can tell dynamic bodies and static sensors apart without reading Box2D's bodies.
    void bodyTypeChanged(ObjectId object);
    // The object's transform may have changed since the last step (GameObject tells, once, about a
    // root object whose body the step otherwise passes over).
    void bodyMayHaveMoved(ObjectId object) { mayHaveMoved_.push_back(object); }
    b2World& box2d() { return *world_; }
    std::size_t bodyCount() const { return entries_.size(); }

private:
    struct Entry {
        ObjectId object;
        b2Body* body;
        Vec2 pos;
        float rot;
        Vec2 scale;
        // The linear part of the world transform at the last sync, with the rotation and scale
        // worked out from it: most bodies neither turn nor scale, so the next sync reuses them.
        float la = 0, lb = 0, lc = 0, ld = 0;
        float lastRot = 0;
        Vec2 lastScale;
        bool seen = false;
        // `t` is the object's world transform now, and `rotationDeg` its rotation.
        void remember(const Transform2D& t, float rotationDeg);
    };
    // What each step's three walks over the entries ask first, kept apart from the entries (one
    // byte each, where an entry is more than a cache line): reading them from the bodies or the
    // entries would visit every one in memory each step.
    struct Marks {
        bool dynamic = false;       // the body's type is dynamic
        bool staticSensor = false;  // it is not, and it has a trigger collider
        // Passed over by syncToBodies until its object is written (GameObject::bodyWatched_): a
        // root object, not posed by an animator, whose body the step does not move. Most bodies
        // stand still most of the time.
        bool watched = false;
    };
    class Listener;
    // overlapsBox's last box, kept for the next call with the very same corners: a unit's look
    // tests many bodies against one box (defined in Physics.cpp).
    struct LastBox;
    ColliderHit hitOf(const b2Fixture* f) const;
    std::optional<std::pair<Vec2, Vec2>> boundsOf(const b2Body* body) const;
    void syncToBodies();
    void syncFromBodies();
    void findStaticTriggerPairs();
    void buildFixtures(GameObject& obj, b2Body* body, Vec2 scale);
    static void noteKind(const Entry& e, Marks& m);
    void unwatch(std::size_t i);

    World& owner_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Entry> entries_;
    std::vector<Marks> marks_;  // one per entry, in step with entries_
    std::unordered_map<ObjectId, std::size_t> index_;
    std::vector<ObjectId> mayHaveMoved_;  // watched objects written since the last step, as told
    std::vector<ContactEvent> contacts_;
    std::uint64_t attaches_ = 0;
    // Trigger pairs between non-dynamic bodies overlapping after the last step (fixture pointers,
    // lower first), so that only the entry is reported.
    std::set<std::pair<const b2Fixture*, const b2Fixture*>> staticPairs_;
    std::vector<PhysicsQuery>* queryLog_ = nullptr;
    mutable std::unique_ptr<LastBox> lastBox_;
};

}  // namespace eng
