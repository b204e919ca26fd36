/*
 * Walks a unit along the lane and keeps its nearest opponent in target. start() launches detect(),
 * which suspends itself between looks while fixedUpdate() goes on moving the object. Both use
 * speed: one for the distance, the other for the direction to look in.
 */
#include "BenchUnit.h"

#include <algorithm>

#include "CrowdedField.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace bench {

void BenchUnit::start() { startRoutine("detect", detect()); }

void BenchUnit::fixedUpdate() {
    eng::Vec3 p = gameObject().position();
    p.x += speed;
    if (p.x > CrowdedField::kRight) p.x = CrowdedField::kLeft;
    if (p.x < CrowdedField::kLeft) p.x = CrowdedField::kRight;
    gameObject().setPosition(p);
}

eng::Routine BenchUnit::detect() {
    co_await eng::waitSteps(phase + 1);
    // The tag is read once, before the loop, so a later change of side would go unnoticed.
    const std::string other = gameObject().compareTag("Player") ? "enemy" : "Player";
    // (distance squared, object): each hit's distance is taken once, then sorted nearest first.
    std::vector<std::pair<float, eng::ObjectId>> found;
    for (;;) {
        eng::World& w = world();
        const eng::Vec3 at = gameObject().position();
        const float s = speed >= 0 ? 1.0f : -1.0f;
        found.clear();
        for (const eng::ColliderHit& h : w.physics().overlapBox({at.x + detectDis * s, at.y + 0.1f}, {at.x, at.y - 0.1f})) {
            const eng::Vec3 q = w.get(h.object)->position();
            found.emplace_back((q.x - at.x) * (q.x - at.x) + (q.y - at.y) * (q.y - at.y) + (q.z - at.z) * (q.z - at.z), h.object);
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Cleared before the search, so an empty result does not leave the previous target
        // standing. The unit itself may be among the hits, and its tag rules it out.
        target = {};
        for (const auto& [d, id] : found)
            if (w.get(id)->compareTag(other)) {
                target = id;
                break;
            }
        ++detections;
        co_await eng::waitSteps(period);
    }
}

}  // namespace bench
