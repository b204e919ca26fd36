#include "core/musicScript.h"

#include <algorithm>

#include "core/GameSession.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/ClassInfo.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace core {

void musicScript::describe(eng::ClassBuilder<musicScript>&) {}

eng::ObjectId& musicScript::instance(const eng::World& world) {
    return GameSession::of(world).instanceOf<musicScript>();
}

void musicScript::start() {
    eng::ObjectId& shared = instance(world());
    if (world().exists(shared) && shared != objectId()) {
        // A "music" object from an earlier scene is already playing; this scene's copy goes. It
        // leaves at the end of the frame, so it keeps no routine and answers no key meanwhile.
        world().remove(objectId());
        return;
    }
    shared = objectId();
    world().keepAcrossScenes(objectId());
    asgroups.clear();
    startRoutine("recycle", recycle());
}

void musicScript::update() {
    if (!input().backKey()) return;
    const std::string scene = world().sceneName();
    log().info("back key in scene '" + scene + "'");
    // In the menu scene the back key leads to the title screen at the normal speed.
    if (scene == "level" || scene == "LevelMenu") {
        world().setTimeScale(kBackKeyTimeScale);
        world().loadScene(scene == "level" ? "LevelMenu" : "MainMenu");
        return;
    }
    // Elsewhere the key belongs to what the player sees on top, and the time scale is that panel's
    // business: setting it here would run a battle behind an open menu.
    if (eng::GameObject* top = topmostBackHandler(world())) world().send(top->id(), kBackMessage, {}, false);
}

eng::GameObject* musicScript::topmostBackHandler(const eng::World& world) {
    eng::GameObject* top = nullptr;
    world.forEach([&](eng::GameObject& o) {
        if (o.isRemoving()) return;
        for (const eng::Behaviour* b : o.getAll<eng::Behaviour>())
            if (b->classInfo().message(kBackMessage)) {
                top = &o;
                return;
            }
    });
    return top;
}

eng::AudioSourceRef musicScript::PlayAudioClip(std::shared_ptr<const eng::AudioClip> clip, bool isloop) {
    if (!clip) return {};
    if (isloop) {
        // Each piece of music keeps the one player it got the first time.
        for (eng::AudioSource* p : playersOf(gameObject()))
            if (p->clip() && p->clip()->name() == clip->name()) {
                p->play();
                return p->ref();
            }
    }
    // The player sits on this object, so the sound comes from this object's position.
    eng::AudioSource& p = gameObject().add<eng::AudioSource>();
    p.setClip(std::move(clip));
    p.setMinDistance(1);
    p.setMaxDistance(50);
    p.setRollOff(eng::AudioRollOff::linear);
    p.setLoop(isloop);
    p.setVolume(0.5f);
    p.play();
    if (!isloop) asgroups.push_back(p.ref());
    return p.ref();
}

std::vector<eng::AudioSource*> musicScript::playersOf(const eng::GameObject& object) {
    std::vector<eng::AudioSource*> out = object.getAll<eng::AudioSource>();
    for (eng::ObjectId id : object.children()) {
        const eng::GameObject* c = object.world().get(id);
        if (!c || !c->activeInHierarchy()) continue;
        std::vector<eng::AudioSource*> more = playersOf(*c);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

eng::Routine musicScript::recycle() {
    for (;;) {
        co_await eng::wait(kRecycleSeconds);
        if (asgroups.size() <= kMaxOneShots) continue;
        // Finished or not, the oldest go: kTrimCount of them, or as many as leave kMaxHeld when
        // effects came faster than the trims take them.
        const std::size_t gone = std::max(kTrimCount, asgroups.size() > kMaxHeld ? asgroups.size() - kMaxHeld : 0);
        for (std::size_t i = 0; i < gone; ++i)
            if (eng::AudioSource* p = asgroups[i].get(world())) gameObject().removeComponent(*p);
        asgroups.erase(asgroups.begin(), asgroups.begin() + static_cast<std::ptrdiff_t>(gone));
    }
}

}  // namespace core
