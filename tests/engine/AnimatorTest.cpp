// The animator: triggers and states, events at the step that reaches them, the time scale, sprite
// frames and child transforms against the rest pose, one-shot states, shared controllers, load
// errors that name the controller file, and the game's own controllers against a plain evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"
#include "engine/AnimationSystem.h"
#include "engine/Animator.h"
#include "engine/BehaviourRegistry.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneDocument.h"
#include "engine/Sprite.h"
#include "engine/AnimatorWorld.h"
#include "engine/World.h"
#include "support/ScratchDir.h"

namespace {

// Counts the calls that the fixture controller's events make, by method.
class StrikeCounter : public eng::Behaviour {
public:
    std::map<std::string, int> calls;
    float lastShot = 0;

    static void describe(eng::ClassBuilder<StrikeCounter>& c) {
        c.message("attackTrigger", &StrikeCounter::attackTrigger);
        c.message("windUp", &StrikeCounter::windUp);
        c.message("footstep", &StrikeCounter::footstep);
        c.message("shot", &StrikeCounter::shot);
    }
    void attackTrigger() { ++calls["attackTrigger"]; }
    void windUp() { ++calls["windUp"]; }
    void footstep() { ++calls["footstep"]; }
    void shot(float v) {
        ++calls["shot"];
        lastShot = v;
    }
};

// A unit with the fixture controller and a child "arm" at (1, 2) with scale 0.5.
std::string unitScene(const std::string& animatorExtra = "", const std::string& controller = "striker.json",
                      bool withCounter = true) {
    return R"({"objects": [{"name": "unit", "components": [
        {"type": "Sprite", "image": "rest.svg"},
        {"type": "Animator", "controller": ")" + controller + "\"" + animatorExtra + "}" +
           (withCounter ? R"(, {"type": "StrikeCounter"})" : "") + R"(],
      "children": [{"name": "arm", "position": [1, 2, 0], "scale": [0.5, 0.5]}]}]})";
}

class AnimatorTest : public AnimatorWorld {
protected:
    AnimatorTest() : AnimatorWorld(std::string(GB_SOURCE_DIR) + "/tests/fixtures/anim") { reg.add<StrikeCounter>("StrikeCounter"); }

    void load(const std::string& json) { world->loadSceneNow(scratch.write("AnimatorScene.json", json)); }
    // Exactly n physics steps (one per frame).
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(eng::kStepSeconds, 1);
    }
    eng::GameObject& unit() { return *world->findByPath("unit"); }
    eng::GameObject& arm() { return *world->findByPath("unit/arm"); }
    eng::Animator& anim() { return *unit().get<eng::Animator>(); }
    StrikeCounter& counter() { return *unit().get<StrikeCounter>(); }
    const std::string& image() { return unit().get<eng::Sprite>()->image; }
};

TEST_F(AnimatorTest, TriggersTakeEffectAtTheNextStepAndAreDroppedWhenNothingLeadsOn) {
    load(unitScene());
    EXPECT_EQ(anim().stateName(), "walk");

    anim().setTrigger("attack");
    EXPECT_EQ(anim().stateName(), "walk") << "not before the next step";
    EXPECT_EQ(anim().inspect()["triggers"], eng::Json::array({"attack"}));
    step();
    EXPECT_EQ(anim().stateName(), "attack");
    EXPECT_NEAR(anim().stateTime(), 0.02, 1e-9) << "the entry step also plays the new state";

    // Nothing leads from attack on "attack": the trigger is dropped, not kept for later, so after
    // "walk" the animator stays in walk instead of bouncing back.
    anim().setTrigger("attack");
    step();
    anim().setTrigger("walk");
    step(25);
    EXPECT_EQ(anim().stateName(), "walk");

    // A trigger into the playing state does not restart it; play() does.
    const double before = anim().stateTime();
    anim().setTrigger("walk");
    step();
    EXPECT_NEAR(anim().stateTime(), before + 0.02, 1e-9);
    anim().play("walk");
    step();
    EXPECT_NEAR(anim().stateTime(), 0.02, 1e-9);

    // A withdrawn trigger does nothing; an unknown one is ignored quietly.
    anim().setTrigger("attack");
    anim().resetTrigger("attack");
    anim().setTrigger("no such trigger");
    step();
    EXPECT_EQ(anim().stateName(), "walk");
    EXPECT_TRUE(anim().inspect()["triggers"].empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnimatorTest, EventsFireOncePerCycleInTheStepWhoseAdvanceReachesThem) {
    // A state entered at the start of step 1 (walk on loading, attack by a trigger before step 1):
    // an event at clip time t fires in step ceil(t / (0.02 * speed)), clip times within 1e-6 s
    // counting as reached (ten steps of 0.02 s add up to just under 0.2 s); one at 0 s fires in
    // step 1 and at each wrap-around. attack: 0.6 s loop, "windUp" at 0 s, "attackTrigger" at
    // 0.3 s; walk: 0.4 s loop, "footstep" at 0.2 s.
    using Steps = std::map<std::string, std::vector<int>>;
    struct Case {
        const char* trigger;  // "" stays in walk
        float speed;
        bool atRunTime;       // set on the component after loading, else by the scene file
        Steps expected;
    };
    const Case cases[] = {
        {"attack", 1.0f, false, {{"attackTrigger", {15, 45, 75}}, {"windUp", {1, 30, 60}}}},
        {"attack", 2.0f, true, {{"attackTrigger", {8, 23, 38, 53, 68}}, {"windUp", {1, 15, 30, 45, 60, 75}}}},
        {"attack", 1.5f, false, {{"attackTrigger", {10, 30, 50, 70}}, {"windUp", {1, 20, 40, 60, 80}}}},
        {"", 1.0f, false, {{"footstep", {10, 30, 50, 70}}}},
        {"", 0.5f, true, {{"footstep", {20, 60}}}},
    };
    for (const Case& c : cases) {
        load(unitScene(c.atRunTime ? "" : ", \"speed\": " + std::to_string(c.speed)));
        if (c.atRunTime) anim().speed = c.speed;
        if (*c.trigger) anim().setTrigger(c.trigger);
        Steps seen;
        for (int s = 1; s <= 80; ++s) {
            const auto before = counter().calls;
            step();
            for (const auto& [method, n] : counter().calls) {
                const int was = before.count(method) ? before.at(method) : 0;
                ASSERT_LE(n - was, 1) << method << " twice in step " << s << " at speed " << c.speed;
                if (n > was) seen[method].push_back(s);
            }
        }
        EXPECT_EQ(seen, c.expected) << (*c.trigger ? c.trigger : "walk") << " at speed " << c.speed;
    }
}

TEST_F(AnimatorTest, AtTimeScaleZeroNothingAdvancesAndTriggersWait) {
    load(unitScene());
    anim().setTrigger("attack");
    step(10);
    const double t = anim().stateTime();
    const std::string img = image();
    world->setTimeScale(0);
    anim().setTrigger("walk");
    for (int i = 0; i < 120; ++i) world->frame(1.0 / 60);
    EXPECT_EQ(anim().stateName(), "attack");
    EXPECT_DOUBLE_EQ(anim().stateTime(), t);
    EXPECT_EQ(image(), img);
    EXPECT_EQ(counter().calls.count("attackTrigger"), 0u);
    EXPECT_EQ(anim().inspect()["triggers"], eng::Json::array({"walk"}));

    world->setTimeScale(1);
    step();
    EXPECT_EQ(anim().stateName(), "walk");
}

TEST_F(AnimatorTest, SpriteFramesAndChildTransformsFollowTheClipAgainstTheRestPose) {
    load(unitScene());
    // walk: frames walk0 at 0 s, walk1 at 0.2 s; arm offset (0,0) -> (0.4,0.2) over 0.4 s, rotation
    // 0 -> 90 -> 0 degrees; the arm rests at (1, 2).
    struct Row {
        int steps;  // total since load
        const char* image;
        float x, y, rotation;
    };
    int done = 0;
    for (Row r : {Row{0, "walk0.svg", 1.0f, 2.0f, 0}, Row{5, "walk0.svg", 1.1f, 2.05f, 45},
                  Row{10, "walk1.svg", 1.2f, 2.1f, 90}, Row{15, "walk1.svg", 1.3f, 2.15f, 45},
                  Row{19, "walk1.svg", 1.38f, 2.19f, 9}, Row{20, "walk0.svg", 1.0f, 2.0f, 0}}) {
        step(r.steps - done);
        done = r.steps;
        EXPECT_EQ(image(), r.image) << "step " << r.steps;
        EXPECT_NEAR(arm().localPosition().x, r.x, 1e-5) << "step " << r.steps;
        EXPECT_NEAR(arm().localPosition().y, r.y, 1e-5) << "step " << r.steps;
        EXPECT_NEAR(arm().localRotation(), r.rotation, 1e-3) << "step " << r.steps;
    }

    // attack leaves the arm alone: back to its rest pose; the sprite of the unit itself flips at 0.3 s.
    step(3);
    anim().setTrigger("attack");
    step();
    EXPECT_EQ(image(), "attack0.svg");
    EXPECT_EQ(arm().localPosition(), (eng::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(arm().localRotation(), 0);
    step(14);
    EXPECT_EQ(image(), "attack1.svg");

    // stagger scales the arm's rest scale (0.5) by 1 -> 2, then holds its last frame; triggering
    // the finished one-shot again plays it again.
    anim().setTrigger("stagger");
    step(2);
    EXPECT_NEAR(arm().localScale().x, 0.5f * 1.4f, 1e-5);
    step(13);
    EXPECT_TRUE(anim().isFinished());
    EXPECT_DOUBLE_EQ(anim().normalizedTime(), 1.0);
    EXPECT_NEAR(arm().localScale().y, 1.0f, 1e-5);
    EXPECT_EQ(image(), "rest.svg") << "a clip without frames shows the scene's image";
    anim().setTrigger("stagger");
    step();
    EXPECT_FALSE(anim().isFinished());
    EXPECT_NEAR(arm().localScale().x, 0.5f * 1.2f, 1e-5);
}

// The animator keeps the sprite it last wrote a frame to: a sprite that goes (and one that takes
// its place) must still be found, and a target left without one takes no frame.
TEST_F(AnimatorTest, ASpriteReplacedWhilePlayingTakesTheNextFrames) {
    load(unitScene());
    step(5);
    EXPECT_EQ(image(), "walk0.svg");
    unit().removeComponent(*unit().get<eng::Sprite>());
    unit().add<eng::Sprite>().image = "fresh.svg";
    step(1);  // the old sprite leaves at the end of this frame
    ASSERT_EQ(unit().components().size(), 3u);
    EXPECT_EQ(image(), "fresh.svg");
    step(4);  // 0.2 s: the walk's next frame
    EXPECT_EQ(image(), "walk1.svg") << "the frame went to the sprite the target holds now";
    unit().removeComponent(*unit().get<eng::Sprite>());
    step(12);  // past the frames of 0.4 s (walk0) and 0.6 s (walk1) with no sprite at all
    EXPECT_EQ(unit().get<eng::Sprite>(), nullptr);
    unit().add<eng::Sprite>().image = "last.svg";
    step(10);
    EXPECT_EQ(image(), "walk1.svg") << "a sprite that comes back takes the frames again (0.6 s)";
}

TEST_F(AnimatorTest, AOneShotStateFiresItsLastEventAndExitsToItsNextState) {
    load(unitScene());
    anim().setTrigger("fire");  // 0.1 s, "shot" with 2.5 at its very end, then walk
    step(4);
    EXPECT_EQ(anim().stateName(), "fire");
    EXPECT_EQ(counter().calls.count("shot"), 0u);
    step();
    EXPECT_EQ(counter().calls["shot"], 1);
    EXPECT_FLOAT_EQ(counter().lastShot, 2.5f);
    EXPECT_EQ(anim().stateName(), "walk");
    EXPECT_DOUBLE_EQ(anim().stateTime(), 0);
    step(30);
    EXPECT_EQ(counter().calls["shot"], 1);
    EXPECT_EQ(anim().stateName(), "walk");
}

// A step leaves its transforms for the next read or write of a target (PoseSlots.h); whatever
// reads them must see what the step gave them, and game code's writes must stand until the next
// step, as when every step wrote its pose at once. A sprite frame is set when a new one is reached.
TEST_F(AnimatorTest, ATargetReadsTheStepsPoseAndGameCodesWritesStandUntilTheAnimatorMovesOn) {
    load(R"({"objects": [{"name": "unit", "components": [
        {"type": "Sprite", "image": "rest.svg"}, {"type": "Animator", "controller": "striker.json"}],
      "children": [{"name": "arm", "position": [1, 2, 0], "scale": [0.5, 0.5],
                    "children": [{"name": "hand", "position": [2, 0, 0]}]}]}]})");
    // walk, k steps in (k <= 10): the arm at (1 + 0.02k, 2 + 0.01k) turned 9k degrees.
    auto expectWalk = [&](float k, const char* when) {
        EXPECT_NEAR(arm().localPosition().x, 1 + 0.02f * k, 1e-5) << when;
        EXPECT_NEAR(arm().localPosition().y, 2 + 0.01f * k, 1e-5) << when;
        EXPECT_NEAR(arm().localRotation(), 9.0f * k, 1e-3) << when;
    };
    EXPECT_EQ(world->poses().held(), 1u);

    // First read through a child: its world place climbs through the posed arm (scale 0.5).
    step(5);
    const eng::Vec3 hand = world->findByPath("unit/arm/hand")->position();
    const float turn = 45.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(hand.x, 1.1f + std::cos(turn), 1e-5);
    EXPECT_NEAR(hand.y, 2.05f + std::sin(turn), 1e-5);
    expectWalk(5, "after the read through the child");
    // A frame that game code sets stands until the clip reaches its next one (walk1 at 0.2 s).
    unit().get<eng::Sprite>()->image = "mine.svg";

    // Writes straight after a step, before any read: each stands, the rest is the step's pose.
    step();
    arm().setLocalRotation(-30);
    EXPECT_NEAR(arm().localPosition().x, 1.12f, 1e-5);
    EXPECT_FLOAT_EQ(arm().localRotation(), -30);
    step();
    arm().setPosition(eng::Vec3{5, 5, 0});
    EXPECT_EQ(arm().localPosition(), (eng::Vec3{5, 5, 0}));
    EXPECT_NEAR(arm().localRotation(), 63.0f, 1e-3);
    step();
    expectWalk(8, "the next step poses again");
    EXPECT_EQ(image(), "mine.svg");

    // Switched off: the last pose stays, the slot goes; back on, it starts over from its start.
    step(2);
    EXPECT_EQ(image(), "walk1.svg");
    world->setActive(unit(), false);
    EXPECT_EQ(world->poses().held(), 0u);
    step(3);
    expectWalk(10, "while off");
    world->setActive(unit(), true);
    step(2);
    expectWalk(2, "on again");
}

// Two animators on one target: the later one's pose ends each step (the second poses in the step,
// over the first's pending pose), and a write still stands until the next step.
TEST_F(AnimatorTest, ATargetOfTwoAnimatorsEndsEachStepWithTheLaterOnesPose) {
    load(R"({"objects": [{"name": "unit", "components": [
        {"type": "Sprite", "image": "rest.svg"}, {"type": "Animator", "controller": "striker.json"},
        {"type": "Animator", "controller": "striker.json", "state": "stagger"}],
      "children": [{"name": "arm", "position": [1, 2, 0], "scale": [0.5, 0.5]}]}]})");
    EXPECT_EQ(world->poses().held(), 1u) << "the second poses in the step";
    step(3);  // stagger leaves the arm's place and turn at rest and scales it 1 -> 2 over 0.1 s
    EXPECT_EQ(arm().localPosition(), (eng::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(arm().localRotation(), 0);
    EXPECT_NEAR(arm().localScale().x, 0.5f * 1.6f, 1e-5);
    arm().setLocalScale({3, 3});
    EXPECT_EQ(arm().localScale(), (eng::Vec2{3, 3}));
    step();
    EXPECT_NEAR(arm().localScale().x, 0.5f * 1.8f, 1e-5);
}

TEST_F(AnimatorTest, ControllersAreReadOncePerFileAndSharedByCopies) {
    load(R"({"objects": [
        {"name": "a", "components": [{"type": "Sprite"}, {"type": "Animator", "controller": "striker.json", "state": "attack"}],
         "children": [{"name": "arm"}]},
        {"name": "b", "components": [{"type": "Sprite"}, {"type": "Animator", "controller": "striker.json"}],
         "children": [{"name": "arm"}]}]})");
    const eng::ObjectId copy = world->clone(world->findByPath("a")->id());
    ASSERT_TRUE(world->exists(copy));
    const auto* shared = world->findByPath("a")->get<eng::Animator>()->controller();
    EXPECT_EQ(world->findByPath("b")->get<eng::Animator>()->controller(), shared);
    EXPECT_EQ(world->get(copy)->get<eng::Animator>()->controller(), shared);
    EXPECT_EQ(animation.controllers().size(), 1u);
    EXPECT_EQ(world->get(copy)->get<eng::Animator>()->stateName(), "attack") << "the copy starts where the scene says";

    // "a" has no behaviour for its strike: the event is logged as unanswered.
    step(15);
    EXPECT_TRUE(log.contains("message 'attackTrigger' has no receiver on 'a'"));
}

TEST_F(AnimatorTest, ABadControllerStopsTheSceneLoadWithAMessageNamingIt) {
    struct Case {
        std::string scene, fragment;
    };
    const Case cases[] = {
        {unitScene("", "missing.json"), "missing.json"},
        {unitScene("", "bad/broken.json"), "bad/broken.json' is not valid JSON"},
        {unitScene("", "bad/loopexit.json"), "states.walk.exit: only a state with \"loop\": false"},
        {unitScene("", "bad/unknownto.json"), "transitions[0].to: no state named 'jump'"},
        {unitScene("", "bad/eventlate.json"), "states.walk.clip.events[0]"},
        {unitScene(", \"state\": \"jump\""), "no state 'jump' in controller 'striker.json'"},
        {R"({"objects": [{"name": "unit", "components": [{"type": "Animator", "controller": "striker.json"}]}]})",
         "refers to a missing object './arm'"},
    };
    for (const Case& c : cases) {
        try {
            load(c.scene);
            ADD_FAILURE() << "loaded: " << c.fragment;
        } catch (const eng::SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
            EXPECT_NE(what.find("Animator"), std::string::npos) << what;
        }
    }
    EXPECT_EQ(animation.controllers().size(), 1u) << "only the good controller is kept";
}

// A track sampled from a remembered key gives the value the search gives, bit for bit, whatever
// the cursor and whichever way the time moves: forward in steps, across a wrap, back to the start,
// onto key times and within 1e-6 s of them, past the last key; with keys at the same time, one
// key only, and a cursor left past the end by a longer track.
TEST(AnimationClipSample, FromAnyCursorItMatchesTheSearch) {
    using Keys = std::vector<eng::AnimationClip::Key<float>>;
    const Keys tracks[] = {
        {{0.0, 1.0f}, {0.1, 3.0f}, {0.1, -2.0f}, {0.25, 4.5f}, {0.4, 0.0f}},  // a tie at 0.1 s
        {{0.05, 7.0f}},                                                     // one key, after 0
        {{0.0, 0.0f}, {0.3333, 10.0f}, {0.6667, -10.0f}, {0.8, 0.0f}},
        {{0.2, 2.0f}, {0.2, 5.0f}, {0.2, 9.0f}},                            // every key at one time
    };
    std::vector<double> times;
    for (double t = 0; t < 0.9; t += 0.02 * 1.7) times.push_back(t);          // steps at an odd speed
    for (double t : {0.0, 0.1, 0.1 - 5e-7, 0.1 - 2e-6, 0.4, 1.0, 0.05, 0.0, 0.3333, 0.3333 - 1e-6, 0.8}) times.push_back(t);
    for (const Keys& keys : tracks) {
        std::vector<eng::AnimationClip::Key<eng::Vec2>> pairs;
        std::vector<eng::AnimationClip::Key<std::string>> frames;
        for (const auto& k : keys) {
            pairs.push_back({k.time, {k.value, -k.value}});
            frames.push_back({k.time, std::to_string(k.value)});
        }
        for (std::size_t start : {std::size_t{0}, keys.size() - 1, std::size_t{7}}) {
            std::size_t a = start, b = start, c = start;
            for (double t : times) {
                const float f = eng::AnimationClip::sample(keys, a, t);
                ASSERT_EQ(f, eng::AnimationClip::sample(keys, t)) << "t " << t << " from key " << start;
                const eng::Vec2 v = eng::AnimationClip::sample(pairs, b, t);
                ASSERT_EQ(v, eng::AnimationClip::sample(pairs, t)) << "t " << t << " from key " << start;
                ASSERT_EQ(eng::AnimationClip::sample(frames, c, t), eng::AnimationClip::sample(frames, t)) << "t " << t;
            }
        }
    }
}

// The game's own controllers, played for many steps through state changes, speed changes and
// wrap-arounds, against the plain evaluation of their clips: every animated target's transform and
// frame, in every step, is exactly what a search of each track at the animator's clip time gives
// (the rest pose plus the clip's offset, times its scale, plus its turn), and the events fire at
// the steps they always have.
class AnimatorRealClipTest : public AnimatorWorld {
protected:
    struct Action {
        int step;          // applied before this step
        const char* kind;  // "trigger", "play" or "speed"
        const char* name;  // trigger or state
        float speed;
    };
    struct Case {
        const char* controller;
        std::vector<Action> actions;
        int steps;
        std::vector<std::pair<int, std::string>> events;  // (step, method), in firing order
    };

    AnimatorRealClipTest() : AnimatorWorld(std::string(GB_SOURCE_DIR) + "/assets/anim") {}

    // Rest pose of the n-th node of the rig: values a float holds exactly, different for each node.
    static eng::Vec3 restPosition(int n) { return {0.25f * static_cast<float>(n), 0.5f, 0.125f * static_cast<float>(n)}; }
    static eng::Vec2 restScale(int n) { return {1.5f, 0.75f + 0.25f * static_cast<float>(n)}; }
    static float restRotation(int n) { return 30.0f - 5.0f * static_cast<float>(n); }
    static std::string restImage(int n) { return "rest" + std::to_string(n) + ".svg"; }

    // The object "unit" with the controller and a child for every path its clips name, each node
    // with a Sprite and a rest pose of its own. Returns the rest index of each target path.
    std::map<std::string, int> loadRig(const std::string& controller) {
        using nlohmann::json;
        const auto shared = animation.controllers().get(controller);
        int next = 0;
        std::map<std::string, int> rest;
        auto node = [&](const std::string& name, const std::string& path) {
            const int n = next++;
            rest[path] = n;
            const eng::Vec3 p = restPosition(n);
            const eng::Vec2 sc = restScale(n);
            return json{{"name", name},
                        {"position", {p.x, p.y, p.z}},
                        {"scale", {sc.x, sc.y}},
                        {"rotation", restRotation(n)},
                        {"components", json::array({json{{"type", "Sprite"}, {"image", restImage(n)}}})},
                        {"children", json::array()}};
        };
        json unit = node("unit", "");
        unit["components"].push_back(json{{"type", "Animator"}, {"controller", controller}});
        for (const auto& target : shared->targets()) {
            json* at = &unit;
            std::string path;
            for (std::size_t from = 0; from <= target.path.size() && !target.path.empty();) {
                const std::size_t slash = std::min(target.path.find('/', from), target.path.size());
                const std::string name = target.path.substr(from, slash - from);
                path += (path.empty() ? "" : "/") + name;
                json* found = nullptr;
                for (json& c : (*at)["children"])
                    if (c["name"] == name) found = &c;
                if (!found) {
                    (*at)["children"].push_back(node(name, path));
                    found = &(*at)["children"].back();
                }
                at = found;
                from = slash + 1;
            }
        }
        world->loadSceneNow(scratch.write("AnimatorRig.json", json{{"objects", json::array({unit})}}.dump()));
        return rest;
    }

    // What the plain evaluation puts on each target at the animator's present state and clip time.
    void expectPlainPose(const eng::Animator& anim, const std::map<std::string, int>& rest, int step) {
        const eng::AnimationController& c = *anim.controller();
        const int state = c.findState(anim.stateName());
        const eng::AnimationClip& clip = c.clips()[static_cast<std::size_t>(c.states()[static_cast<std::size_t>(state)].clip)];
        const double t = anim.stateTime();
        for (std::size_t i = 0; i < c.targets().size(); ++i) {
            const auto& tg = c.targets()[i];
            const int n = rest.at(tg.path);
            eng::Vec2 offset, scale{1, 1};
            float rotation = 0;
            std::string image = restImage(n);
            for (const auto& tr : clip.transforms) {
                if (static_cast<std::size_t>(tr.target) != i) continue;
                if (!tr.position.empty()) offset = eng::AnimationClip::sample(tr.position, t);
                if (!tr.scale.empty()) scale = eng::AnimationClip::sample(tr.scale, t);
                if (!tr.rotation.empty()) rotation = eng::AnimationClip::sample(tr.rotation, t);
            }
            for (const auto& tr : clip.sprites)
                if (static_cast<std::size_t>(tr.target) == i) image = eng::AnimationClip::sample(tr.keys, t);
            const eng::GameObject& o = *world->findByPath(tg.path.empty() ? "unit" : "unit/" + tg.path);
            const eng::Vec3 p = restPosition(n);
            const eng::Vec2 sc = restScale(n);
            const std::string where = c.file() + " '" + tg.path + "' in " + anim.stateName() + " at step " + std::to_string(step);
            // Exact: the same arithmetic on the same clip time, whichever way the key is found.
            ASSERT_EQ(o.localPosition(), (eng::Vec3{p.x + offset.x, p.y + offset.y, p.z})) << where;
            ASSERT_EQ(o.localScale(), (eng::Vec2{sc.x * scale.x, sc.y * scale.y})) << where;
            ASSERT_EQ(o.localRotation(), restRotation(n) + rotation) << where;
            ASSERT_EQ(o.get<eng::Sprite>()->image, image) << where;
        }
    }
};

TEST_F(AnimatorRealClipTest, PosesMatchThePlainEvaluationAndEventsKeepTheirSteps) {
    const Case cases[] = {
        // A zombie runs, attacks (attackTrigger at 0.55 s of a 1 s loop), speeds up as an upgrade
        // does, idles, is told to attack while attacking (no restart), and is restarted by play().
        {"units/zombie1.json",
         {{20, "trigger", "attack", 0}, {75, "speed", "", 1.7f}, {140, "trigger", "idle", 0},
          {180, "trigger", "attack", 0}, {200, "trigger", "attack", 0}, {230, "play", "attack", 0},
          {260, "speed", "", 0.35f}, {330, "trigger", "walk", 0}},
         420,
         {{47, "attackTrigger"}, {88, "attackTrigger"}, {117, "attackTrigger"}, {196, "attackTrigger"},
          {225, "attackTrigger"}, {246, "attackTrigger"}}},
        // A hero whose attack also swaps the frame of its "slash" child (an empty image between).
        {"units/blademan.json",
         {{1, "trigger", "attack", 0}, {60, "speed", "", 2.5f}, {100, "trigger", "walk", 0},
          {150, "trigger", "attack", 0}, {151, "speed", "", 1.0f}, {260, "trigger", "idle", 0}},
         360,
         {{18, "attackTrigger"}, {53, "attackTrigger"}, {71, "attackTrigger"}, {85, "attackTrigger"},
          {99, "attackTrigger"}, {165, "attackTrigger"}, {200, "attackTrigger"}, {235, "attackTrigger"}}},
        // A one-shot with frames that exits to its idle loop, fired again and again.
        {"strikes/tanksmoke.json",
         {{5, "trigger", "fire", 0}, {40, "trigger", "fire", 0}, {45, "trigger", "fire", 0},
          {90, "speed", "", 3.0f}, {95, "trigger", "fire", 0}},
         160,
         {}},
        // A short loop (0.16 s) that wraps every few steps, at an odd speed.
        {"strikes/plane_prop.json", {{30, "speed", "", 1.3f}, {90, "speed", "", 0.6f}}, 200, {}},
        // A one-shot that holds its last frame.
        {"effects/explode.json", {{100, "play", "play", 0}}, 200, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        const auto rest = loadRig(c.controller);
        eng::Animator& anim = *world->findByPath("unit")->get<eng::Animator>();
        std::vector<std::pair<int, std::string>> fired;
        std::size_t seen = log.lines().size();
        expectPlainPose(anim, rest, 0);
        for (int s = 1; s <= c.steps; ++s) {
            for (const Action& a : c.actions) {
                if (a.step != s) continue;
                if (std::string(a.kind) == "trigger") anim.setTrigger(a.name);
                else if (std::string(a.kind) == "play") anim.play(a.name);
                else anim.speed = a.speed;
            }
            world->frame(eng::kStepSeconds, 1);
            for (; seen < log.lines().size(); ++seen) {
                const std::string& line = log.lines()[seen];
                const std::size_t from = line.find("message '");
                if (from != std::string::npos)
                    fired.emplace_back(s, line.substr(from + 9, line.find('\'', from + 9) - from - 9));
            }
            expectPlainPose(anim, rest, s);
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_EQ(fired, c.events) << c.controller;
    }
}

}  // namespace
