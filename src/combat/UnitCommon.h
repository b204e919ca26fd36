#pragma once
// What heroes and zombies share: which objects still count as present, the nearest-first order of
// the detection, the look ahead and the timed routines around it, standing to fight or going on,
// the blow, sprite orders by height, the death burst (debris and a blood splat), and the launch of
// a thrown projectile.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/UnitIndex.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Physics.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class GameObject;
class World;
}  // namespace eng

namespace combat {

class UnitCommon {
public:
    // Half the height of a detection box, in world units (the box is 0.2 high, centred on the lane).
    static constexpr float kDetectHalfHeight = 0.1f;
    // Life of a blood splat, in seconds of game time.
    static constexpr double kBloodSeconds = 5.0;
    // A splat lies this far below the unit's origin.
    static constexpr float kBloodDrop = 0.1f;
    // Upward push of a thrown grenade or stone per world unit of distance to the target, and its
    // bounds: the farther the target, the higher the throw.
    static constexpr float kLiftPerUnit = 100.0f;
    static constexpr float kLiftMin = 100.0f;
    static constexpr float kLiftMax = 300.0f;

    // The object behind `id` while it still takes part in the battle: present, active and not
    // leaving at the end of this frame. Null otherwise; good for the current call only.
    static eng::GameObject* live(const eng::World& world, eng::ObjectId id);
    // Straight-line distance in x, y and z.
    static float distance(eng::Vec3 a, eng::Vec3 b);
    // The objects of the colliders found, in the order found (an object with two colliders twice).
    static std::vector<eng::ObjectId> objectsOf(const std::vector<eng::ColliderHit>& hits);
    // 1 when `a` is strictly farther from `at` than `b`, else -1; an object already gone counts as
    // the farthest (two gone ones: -1).
    static int compareDistance(const eng::World& world, eng::Vec3 at, eng::ObjectId a, eng::ObjectId b);
    // The objects in the detection box from `at` to `reach` world units along x (negative: to the
    // left), kDetectHalfHeight above and below, nearest first by compareDistance; objects at equal
    // distance keep the order found.
    static std::vector<eng::ObjectId> lookAhead(eng::World& world, eng::Vec3 at, float reach);
    // One look of a unit at `at` into the detection box (as lookAhead) for objects tagged `tag`: the
    // walk of the sorted list over the objects of that tag still present, passing over those no
    // farther than `minDis` along x (negative: none, every one is taken) and taking the first beyond it. Answered by
    // the world's UnitIndex where it has one and can, else by lookAhead.
    static UnitIndex::Sighting sight(eng::World& world, eng::Vec3 at, float reach, std::string_view tag, float minDis);
    // The same look, always by lookAhead.
    static UnitIndex::Sighting sightByQuery(eng::World& world, eng::Vec3 at, float reach, std::string_view tag,
                                            float minDis);
    // After a look: with a target still held the unit stands (returns false for `canmove`) and the
    // animator gets "attack", else it goes on (true) and gets `goTrigger`. `anim` may be null.
    static bool standOrGo(bool holdsTarget, eng::Animator* anim, const char* goTrigger);
    // One blow: "hurt" with `damage` to `target` and the attack sound; nothing when the target no
    // longer counts as present (live).
    static void strike(eng::World& world, eng::ObjectId target, float damage, const std::string& sfx,
                       bool requireReceiver);
    // Moves `obj` `dx` world units along x (one physics step of walking).
    static void stepX(eng::GameObject& obj, float dx);
    // A routine that waits `seconds` of game time and then calls `step`, again and again, until
    // `step` returns false. The owner of the routine must outlive what `step` captures.
    static eng::Routine every(double seconds, std::function<bool()> step);
    // A routine that waits `seconds` of game time once and then calls `act`.
    static eng::Routine after(double seconds, std::function<void()> act);
    // Sorting order of a unit standing at height y: lower units draw in front.
    static int orderAt(int base, float y);
    // Gives every sprite in the tree of `root` the order `order`, except the tree under the child
    // "shadow" (which the units keep behind everything).
    static void setUnitOrder(eng::World& world, const eng::GameObject& root, int order);
    // Shows or hides every sprite in the tree of `root`, shadow included.
    static void setUnitVisible(eng::World& world, const eng::GameObject& root, bool visible);
    // A clone of `templ` at `at` with no rotation; none when the template is gone.
    static eng::ObjectId cloneAt(eng::World& world, eng::ObjectId templ, eng::Vec3 at);
    // The death burst at `at`: a clone of the object named `pieces`, sent "explode", and a clone
    // of "blood<k>" a little below, drawn behind the units and removed after five seconds.
    static void burst(eng::World& world, const std::string& pieces, int bloodKind, eng::Vec3 at);
    // Makes the projectile's body dynamic and pushes it once with `force` at the world point
    // (-0.1, 0).
    static void launch(eng::World& world, eng::ObjectId projectile, eng::Vec2 force);
    // Upward force of a throw at a target `dis` away along x.
    static float throwLift(float dis);
    // Plays a sound effect through the hub; a kind without that sound has the name "", which
    // plays nothing and is not asked for.
    static void playSfx(const eng::World& world, const std::string& name);
};

}  // namespace combat
