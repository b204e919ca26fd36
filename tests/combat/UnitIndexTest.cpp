// The sides sorted by x against the box query they stand in for: every look must name the same
// target and the same last object examined, or decline and leave the look to the box query.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "combat/UnitCommon.h"
#include "combat/UnitIndex.h"

namespace {

using unittest::UnitTest;

struct Placed {
    const char* name;
    float x;
    float dy = 0;  // above the lane
    const char* tag = "enemy";
};

struct LookCase {
    const char* what;
    std::vector<Placed> placed;
    float reach;     // from x = 0 on the lane
    const char* tag;
    float minDis;    // negative: the heroes' rule, every one is taken
    const char* target;    // "" for none
    const char* examined;  // "" for none
    bool answered;   // false: the index leaves this look to the box query
};

class UnitIndexTest : public UnitTest {
protected:
    UnitIndexTest() { world->setContext<combat::UnitIndex>(&index); }
    ~UnitIndexTest() override { world->setContext<combat::UnitIndex>(nullptr); }

    void place(const Placed& p) { dummy(p.x, p.tag, kLane + p.dy); world->get(last())->setName(p.name); }
    eng::ObjectId last() { return lastId_; }
    eng::ObjectId dummy(float x, const std::string& tag, float y) { return lastId_ = UnitTest::dummy(x, tag, y); }

    std::string nameOf(eng::ObjectId id) {
        const eng::GameObject* o = world->get(id);
        return o ? o->name() : "";
    }
    // One look through the index, checked against the box query; whether the index answered.
    bool lookBoth(float reach, const char* tag, float minDis, const char* target, const char* examined) {
        const eng::Vec3 at{0, kLane, 0};
        const std::optional<combat::UnitIndex::Sighting> fast = index.look(*world, at, reach, tag, minDis);
        const combat::UnitIndex::Sighting slow = combat::UnitCommon::sightByQuery(*world, at, reach, tag, minDis);
        if (fast) {
            EXPECT_EQ(nameOf(fast->target), nameOf(slow.target));
            EXPECT_EQ(fast->examined, slow.examined);
        }
        EXPECT_EQ(nameOf(slow.target), target);
        EXPECT_EQ(nameOf(slow.examined), examined);
        const combat::UnitIndex::Sighting used = combat::UnitCommon::sight(*world, at, reach, tag, minDis);
        EXPECT_EQ(used, slow);
        return fast.has_value();
    }

    combat::UnitIndex index;
    eng::ObjectId lastId_;
};

TEST_F(UnitIndexTest, NamesWhatTheBoxQueryNamesOrLeavesTheLookToIt) {
    const std::vector<LookCase> cases = {
        {"an empty field", {}, 2, "enemy", -1, "", "", true},
        {"nearest of the tag", {{"far", 1.5f}, {"near", 0.6f}, {"beyond", 2.5f}}, 2, "enemy", -1, "near", "near", true},
        {"the other side is passed by", {{"friend", 0.3f, 0, "Player"}, {"foe", 0.9f}}, 2, "enemy", -1, "foe", "foe", true},
        {"untagged is passed by", {{"ghost", 0.3f, 0, "Untagged"}, {"foe", 0.9f}}, 2, "enemy", -1, "foe", "foe", true},
        {"to the left", {{"right", 0.5f}, {"left", -0.7f}, {"lefter", -1.2f}}, -2, "enemy", -1, "left", "left", true},
        {"equal x: the nearer in height", {{"high", 0.8f, 0.05f}, {"low", 0.8f, -0.02f}}, 2, "enemy", -1, "low", "low", true},
        {"a collider reaching in from behind", {{"behind", -0.05f}, {"ahead", 0.5f}}, 2, "enemy", -1, "behind", "behind", true},
        {"out of the box in height", {{"above", 0.5f, 0.3f}, {"below", 0.7f, -0.7f}}, 2, "enemy", -1, "", "", true},
        {"minimum distance passes over one at the same x", {{"same", 0.0f, 0.01f, "Player"}, {"next", -0.5f, 0, "Player"}},
         -2, "Player", 0, "next", "next", true},
        {"passed over and nothing beyond", {{"same", 0.0f, 0.01f, "Player"}}, -2, "Player", 0, "", "same", true},
        {"a tie in distance is the box query's", {{"a", 0.8f}, {"b", 0.8f}}, 2, "enemy", -1, "a", "a", false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Placed& p : c.placed) place(p);
        world->frame(eng::kStepSeconds, 1);
        // The tie's winner is whichever the box query reports first: take it from there.
        const std::string target = c.answered ? c.target : nameOf(combat::UnitCommon::sightByQuery(
                                                             *world, {0, kLane, 0}, c.reach, c.tag, c.minDis).target);
        EXPECT_EQ(lookBoth(c.reach, c.tag, c.minDis, target.c_str(), target.empty() ? c.examined : target.c_str()),
                  c.answered);
        for (eng::ObjectId id : world->findWithTag("enemy")) world->remove(id);
        for (eng::ObjectId id : world->findWithTag("Player")) world->remove(id);
        for (eng::ObjectId id : world->findWithTag("Untagged"))
            if (world->get(id)->get<unittest::Target>() && world->get(id)->position().x > -50) world->remove(id);
        world->frame(eng::kStepSeconds, 1);
    }
}

// What changes between two looks of one step: the sides are taken at the first look and must
// follow a body made, a tag changed, an object leaving and one moved, as the box query does.
struct ChangeCase {
    const char* what;
    std::function<void()> change;
    const char* target;
    bool answered;
};

TEST_F(UnitIndexTest, FollowsChangesWithinTheStep) {
    place({"old", 1.0f});
    world->frame(eng::kStepSeconds, 1);
    const std::vector<ChangeCase> cases = {
        {"a clone made after the first look", [this] { place({"clone", 0.5f}); }, "clone", true},
        {"a tag given after the first look",
         [this] {
             place({"retagged", 0.3f, 0, "Untagged"});
             world->frame(eng::kStepSeconds, 1);
             EXPECT_TRUE(lookBoth(2, "enemy", -1, "clone", "clone"));
             world->get(last())->setTag("enemy");
         },
         "retagged", true},
        {"the nearest marked for removal", [this] { world->remove(last()); }, "clone", true},
        {"the nearest deactivated", [this] { world->findByPath("clone")->setActive(false); }, "old", true},
        {"one moved since the sides were taken",
         [this] { world->findByPath("old")->setPosition(eng::Vec3{0.2f, kLane, 0}); }, "old", false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        index.look(*world, {0, kLane, 0}, 2, "enemy", -1);  // the sides are taken here
        c.change();
        EXPECT_EQ(lookBoth(2, "enemy", -1, c.target, c.target), c.answered);
    }
}

}  // namespace
