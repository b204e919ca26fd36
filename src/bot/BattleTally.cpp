/*
 * Credits a battle's hires and zombie kills to kinds by comparing the game record and the field
 * between frames. Each watch() measures against the state the previous call stored, so a skipped
 * frame blurs which zombies the kills belong to.
 */
#include "bot/BattleTally.h"

#include <algorithm>
#include <vector>

#include "bot/FieldReader.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace bot {

const std::vector<std::string>& BattleTally::heroKinds() {
    static const std::vector<std::string> kHeroes{"blademan", "pistolman", "bombman", "gunman", "sawman"};
    return kHeroes;
}

std::string BattleTally::heroOfIcon(const std::string& icon) {
    const std::vector<std::string>& kinds = heroKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (icon.size() > 1 && icon[0] == 'h' && icon.substr(1) == std::to_string(i + 1)) return kinds[i];
    return {};
}

// Holds one touch only: a second touch before the count rises replaces the first.
void BattleTally::noteHireTouch(const std::string& icon, int heroBuildBefore) {
    pendingIcon_ = icon;
    pendingBuild_ = heroBuildBefore;
}

void BattleTally::watch(const eng::World& w) {
    const core::GameData& d = core::GameData::getInstance(w);
    // Adds one hire however far the count rose, then clears the touch so it cannot count twice.
    if (!pendingIcon_.empty() && d.heroBuild > pendingBuild_) {
        hired_[heroOfIcon(pendingIcon_)] += 1;
        pendingIcon_.clear();
    }

    // The zombies on the field now; those seen before and gone since left in this frame.
    std::unordered_map<eng::ObjectId, Seen> now;
    for (eng::ObjectId id : w.findWithTag("enemy")) {
        const eng::GameObject* o = w.get(id);
        if (!o || o->name() == FieldReader::kindOf(o->name())) continue;  // the gate, no clone
        const auto it = zombies_.find(id);
        // A zombie already known keeps its first order number.
        now.emplace(id, it != zombies_.end() ? it->second : Seen{FieldReader::kindOf(o->name()), nextOrder_++});
    }
    std::vector<Seen> gone;
    for (const auto& [id, seen] : zombies_)
        if (!now.count(id)) gone.push_back(seen);
    std::sort(gone.begin(), gone.end(), [](const Seen& a, const Seen& b) { return a.order < b.order; });
    zombies_ = std::move(now);

    // -1 marks the first call, which only sets the baseline, so earlier kills are not counted.
    if (killedBefore_ < 0) killedBefore_ = d.enemyKilled;
    int killed = d.enemyKilled - killedBefore_;
    killedBefore_ = d.enemyKilled;
    // The gate's fall counts as a kill in the record; it is no zombie.
    if (d.gate_destroyed && !gateCounted_) {
        gateCounted_ = true;
        killed -= 1;
    }
    // One kill with two zombies gone credits the one seen first; three kills leave one "unseen".
    for (const Seen& s : gone) {
        if (killed <= 0) break;
        kills_[s.kind] += 1;
        killed -= 1;
    }
    if (killed > 0) kills_["unseen"] += killed;
}

}  // namespace bot
