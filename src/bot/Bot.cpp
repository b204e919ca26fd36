/*
 * Drives one battle's player from the frame loop. beforeFrame asks lookDue whether a look is due,
 * has reader_ turn the world into a Field, lets BotPolicy choose from it and passes the choice to
 * perform, which hands it to the UI or the input.
 */
#include "bot/Bot.h"

#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace bot {

Bot::Bot(Policy policy, eng::UiSystem& ui, WorldToReference toReference)
    : policy_(policy), ui_(ui), toReference_(std::move(toReference)) {}

bool Bot::lookDue(const eng::World& w) const {
    if (!looked_) return true;
    // The small tolerance keeps a sum of frame steps that lands a hair under 0.25 from costing
    // another frame.
    if (w.timeScale() > 0) return w.gameTime() - lastLookTime_ >= kLookSeconds - 1e-9;
    return w.frameCount() - lastLookFrame_ >= kLookFrames;
}

Action Bot::beforeFrame(eng::World& w) {
    if (!lookDue(w)) return {};
    // Recorded before deciding, so a look that calls for nothing also uses up its turn.
    looked_ = true;
    lastLookTime_ = w.gameTime();
    lastLookFrame_ = w.frameCount();
    const Action a = BotPolicy::decide(policy_, reader_.look(w));
    if (a.type != Action::Type::none) perform(w, a);
    return a;
}

void Bot::perform(eng::World& w, const Action& a) {
    switch (a.type) {
        case Action::Type::none: return;
        case Action::Type::click: {
            // Only what a pointer could press: an active, interactable button.
            eng::GameObject* o = w.findByPath(a.target);
            // Returning here also skips the count in actions_.
            if (!o || !o->activeInHierarchy() || eng::UiSystem::canClick(*o) != eng::UiSystem::ClickCheck::ok) return;
            if (const std::string hero = BattleTally::heroOfIcon(o->name()); !hero.empty())
                tally_.noteHireTouch(o->name(), core::GameData::getInstance(w).heroBuild);
            ui_.queueClick(o->id());
            break;
        }
        case Action::Type::tap: {
            const eng::Vec2 at{a.x, a.y};
            w.input().pressPointer(toReference_(at), at);
            break;
        }
        case Action::Type::key:
            w.input().pressKey(a.target, eng::KeyNames::scancodeOf(a.target));
            break;
    }
    actions_ += 1;
}

}  // namespace bot
