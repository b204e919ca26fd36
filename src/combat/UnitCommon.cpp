/*
 * Carries a unit from looking to striking with helpers that keep no state of their own. A look
 * goes to the world's UnitIndex first and falls back to a box query whose hits are sorted by
 * distance. Its result is an id, and strike looks the id up again before it sends the blow, since
 * the object may have left in between. Throws go through cloneAt and then launch, which leaves a
 * projectile without a body unpushed.
 */
#include "combat/UnitCommon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/GameManager.h"
#include "engine/Animator.h"
#include "engine/Body.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

namespace {

// Visits `obj` and its descendants; `skipShadow` leaves out the child "shadow" of the root.
void eachSprite(eng::World& world, const eng::GameObject& root, bool skipShadow,
                const std::function<void(eng::Sprite&)>& fn) {
    // Only a direct child of the root is skipped as "shadow"; one of that name deeper in the tree
    // is still visited.
    std::function<void(const eng::GameObject&, bool)> visit = [&](const eng::GameObject& o, bool isRoot) {
        for (eng::Sprite* s : o.getAll<eng::Sprite>()) fn(*s);
        for (eng::ObjectId id : o.children()) {
            const eng::GameObject* c = world.get(id);
            if (!c || (isRoot && skipShadow && c->name() == "shadow")) continue;
            visit(*c, false);
        }
    };
    visit(root, true);
}

}  // namespace

eng::GameObject* UnitCommon::live(const eng::World& world, eng::ObjectId id) {
    eng::GameObject* o = world.get(id);
    return o && o->activeInHierarchy() && !o->isRemoving() ? o : nullptr;
}

float UnitCommon::distance(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

std::vector<eng::ObjectId> UnitCommon::objectsOf(const std::vector<eng::ColliderHit>& hits) {
    std::vector<eng::ObjectId> out;
    out.reserve(hits.size());
    for (const eng::ColliderHit& h : hits) out.push_back(h.object);
    return out;
}

int UnitCommon::compareDistance(const eng::World& world, eng::Vec3 at, eng::ObjectId a, eng::ObjectId b) {
    const eng::GameObject* oa = world.get(a);
    const eng::GameObject* ob = world.get(b);
    // The answer is never 0, so callers can't tell a tie from "nearer" without asking in both
    // orders.
    if (!oa) return ob ? 1 : -1;
    if (!ob) return -1;
    return distance(at, oa->position()) > distance(at, ob->position()) ? 1 : -1;
}

std::vector<eng::ObjectId> UnitCommon::lookAhead(eng::World& world, eng::Vec3 at, float reach) {
    std::vector<eng::ObjectId> found = objectsOf(world.physics().overlapBox(
        {at.x + reach, at.y + kDetectHalfHeight}, {at.x, at.y - kDetectHalfHeight}));
    // Nearer first: a before b when b is strictly farther.
    std::stable_sort(found.begin(), found.end(), [&world, at](eng::ObjectId a, eng::ObjectId b) {
        // The arguments are swapped on purpose: with a at 1 and b at 3 this gives 1, so a goes
        // first. At equal distance both orders give -1, hence false, which is the strict ordering
        // stable_sort requires.
        return compareDistance(world, at, b, a) == 1;
    });
    return found;
}

UnitIndex::Sighting UnitCommon::sightByQuery(eng::World& world, eng::Vec3 at, float reach, std::string_view tag,
                                             float minDis) {
    UnitIndex::Sighting out;
    for (eng::ObjectId id : lookAhead(world, at, reach)) {
        const eng::GameObject* o = live(world, id);
        if (!o || !o->compareTag(tag)) continue;
        // Set before the distance test, so after a walk without a target it holds the farthest
        // object passed over, and otherwise the target itself.
        out.examined = id;
        if (minDis < 0 || std::fabs(at.x - o->position().x) > minDis) {
            out.target = id;
            break;
        }
    }
    return out;
}

UnitIndex::Sighting UnitCommon::sight(eng::World& world, eng::Vec3 at, float reach, std::string_view tag, float minDis) {
    UnitIndex* index = world.context<UnitIndex>();
    const std::optional<UnitIndex::Sighting> fast = index ? index->look(world, at, reach, tag, minDis) : std::nullopt;
    if (!fast) return sightByQuery(world, at, reach, tag, minDis);
    // The check only counts a disagreement; the index's answer is returned either way. Reaching
    // this line means the index exists, as a null one leaves `fast` empty.
    if (index->crossCheck && !(*fast == sightByQuery(world, at, reach, tag, minDis))) index->noteMismatch();
    return *fast;
}

bool UnitCommon::standOrGo(bool holdsTarget, eng::Animator* anim, const char* goTrigger) {
    if (anim) anim->setTrigger(holdsTarget ? "attack" : goTrigger);
    return !holdsTarget;
}

void UnitCommon::strike(eng::World& world, eng::ObjectId target, float damage, const std::string& sfx,
                        bool requireReceiver) {
    // Tested before the sound too, so a blow at a target that has gone is silent.
    if (!live(world, target)) return;
    world.send(target, "hurt", eng::Value{damage}, requireReceiver);
    playSfx(world, sfx);
}

void UnitCommon::stepX(eng::GameObject& obj, float dx) { obj.setPosition(obj.position() + eng::Vec3{dx, 0, 0}); }

eng::Routine UnitCommon::every(double seconds, std::function<bool()> step) {
    for (;;) {
        // The wait comes first, so the first step runs a full interval after the start.
        co_await eng::wait(seconds);
        if (!step()) co_return;
    }
}

eng::Routine UnitCommon::after(double seconds, std::function<void()> act) {
    co_await eng::wait(seconds);
    act();
}

int UnitCommon::orderAt(int base, float y) {
    // On the lane |y| stays within a few units; a unit flung far off the field, or a height that is
    // not finite, still gets an order in range instead of an undefined conversion.
    const float offset = std::isfinite(y) ? std::clamp(y * 100.0f, -1.0e6f, 1.0e6f) : 0.0f;
    // The offset is cut towards zero: with base 10, y = -1.5 gives 160 and y = 0.5 gives -40, so
    // the lower unit is in front.
    return base - static_cast<int>(offset);
}

void UnitCommon::setUnitOrder(eng::World& world, const eng::GameObject& root, int order) {
    eachSprite(world, root, true, [order](eng::Sprite& s) { s.sortingOrder = order; });
}

void UnitCommon::setUnitVisible(eng::World& world, const eng::GameObject& root, bool visible) {
    eachSprite(world, root, false, [visible](eng::Sprite& s) { s.visible = visible; });
}

eng::ObjectId UnitCommon::cloneAt(eng::World& world, eng::ObjectId templ, eng::Vec3 at) {
    if (!world.get(templ)) return {};
    const eng::ObjectId id = world.clone(templ, at);
    if (eng::GameObject* c = world.get(id)) c->setLocalRotation(0);
    return id;
}

void UnitCommon::burst(eng::World& world, const std::string& pieces, int bloodKind, eng::Vec3 at) {
    // Debris and blood are looked up separately, so a missing template for one doesn't stop the
    // other.
    if (const eng::GameObject* p = world.find(pieces)) {
        const eng::ObjectId burstId = cloneAt(world, p->id(), at);
        if (burstId) world.send(burstId, "explode", {}, true);
    }
    if (const eng::GameObject* b = world.find("blood" + std::to_string(bloodKind))) {
        const eng::ObjectId splat = cloneAt(world, b->id(), at + eng::Vec3{0, -kBloodDrop, 0});
        if (const eng::GameObject* s = world.get(splat)) {
            // Removal is delayed, so the splat is still there for the sprite change that follows.
            world.remove(splat, kBloodSeconds);
            if (auto* sprite = s->getInChildren<eng::Sprite>(true)) sprite->sortingOrder = 0;
        }
    }
}

void UnitCommon::launch(eng::World& world, eng::ObjectId projectile, eng::Vec2 force) {
    const eng::GameObject* p = world.get(projectile);
    eng::Body* body = p ? p->get<eng::Body>() : nullptr;
    if (!body) return;
    // The type is changed before the push because forces act on dynamic bodies only.
    body->setType(eng::Body::Type::dynamic);
    body->applyForce(force, {-0.1f, 0.0f});
}

// The sign of the distance is dropped and the bounds applied: 0.5 gives 100 (raised from 50), -2
// gives 200 and 4 gives 300 (cut from 400).
float UnitCommon::throwLift(float dis) { return std::clamp(std::fabs(dis) * kLiftPerUnit, kLiftMin, kLiftMax); }

void UnitCommon::playSfx(const eng::World& world, const std::string& name) {
    if (!name.empty()) core::GameManager::getInstance(world).playSfx(name);
}

}  // namespace combat
