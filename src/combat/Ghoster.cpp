/*
 * Takes the ghost through its vanishing with two chained routines. The per-step check catches the
 * step that crosses the line and starts unvisible; after its wait that hides the unit and starts
 * revisible, which brings back its looks, attack, tag and pace.
 */
#include "combat/Ghoster.h"

#include "combat/UnitCommon.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace combat {

void Ghoster::otherUpdate() {
    const eng::GameObject* base = world().get(enemyBase);
    if (!base) return;
    if (vanishStarted_) {
        if (isRoutineRunning("unvisible") || isRoutineRunning("revisible")) return;
        vanishStarted_ = false;
    }
    const float line = base->position().x - kLineOffset;
    const float x = gameObject().position().x;
    // With the base at x = 5 the line is 4: a ghost at 4.003 with speed -0.005 would reach 3.998,
    // so this step counts as the crossing.
    if (x >= line && x + speed <= line) {
        vanishStarted_ = true;
        startRoutine("unvisible", unvisible());
        const eng::GameObject* cloud = find("disappear");
        dust = cloud ? cloud->id() : eng::ObjectId{};
    }
}

eng::Routine Ghoster::unvisible() {
    co_await eng::wait(kVanishSeconds);
    eng::World& w = world();
    eng::GameObject& self = gameObject();
    UnitCommon::setUnitVisible(w, self, false);
    canAttack = false;
    cEnemy = {};
    const eng::ObjectId cloud = UnitCommon::cloneAt(w, dust, self.position());
    if (const eng::GameObject* c = w.get(cloud)) {
        if (auto* s = c->getInChildren<eng::Sprite>(true); s && sp()) s->sortingOrder = sp()->sortingOrder;
        w.remove(cloud, kDustSeconds);
    }
    // Started before this routine ends, so otherUpdate finds one of the two running during the
    // handover.
    startRoutine("revisible", revisible());
    self.setTag("Untagged");
    speed = kHiddenSpeed;
}

eng::Routine Ghoster::revisible() {
    // The upper end is left out, so the wait is 3 or 4 seconds.
    co_await eng::wait(random().range(3, 5));
    UnitCommon::setUnitVisible(world(), gameObject(), true);
    canAttack = true;
    gameObject().setTag("enemy");
    speed = kind().speed;
}

}  // namespace combat
