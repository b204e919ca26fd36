// Box2D's search for new contacts, whichever library the build links (the patched one skips the
// pair search of fixtures that can collide with nothing). A kinematic body moving across a dynamic
// body at rest: only the mover's proxy is buffered as moved, so only its own tree query can find the
// pair. The contact must form exactly when the contact filter would accept the pair.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <ostream>

namespace {

struct AcceptAll : b2ContactFilter {
    bool ShouldCollide(b2Fixture*, b2Fixture*) override { return true; }
};

struct PairCase {
    const char* what;
    uint16 moverMask;
    int16 moverGroup;
    int16 restingGroup;
    bool userFilter;
    bool contact;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }

class Box2dPairSearch : public testing::TestWithParam<PairCase> {};

TEST_P(Box2dPairSearch, AContactFormsExactlyWhenTheFilterAcceptsThePair) {
    const PairCase& c = GetParam();
    b2World world(b2Vec2(0.0f, 0.0f));
    AcceptAll acceptAll;
    if (c.userFilter) world.SetContactFilter(&acceptAll);

    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    // A crowd that collides with nothing on the same lane, on both sides of the resting body (with a
    // gap wider than the fat margins): the resting body sits in the tree among leaves that cannot pair.
    for (int i = 0; i <= 8; ++i) {
        if (i == 4) continue;
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(-6.0f + 1.5f * static_cast<float>(i), 0.0f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.filter.maskBits = 0;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    b2BodyDef restingDef;
    restingDef.type = b2_dynamicBody;
    b2FixtureDef restingFixture;
    restingFixture.shape = &box;
    restingFixture.filter.groupIndex = c.restingGroup;
    world.CreateBody(&restingDef)->CreateFixture(&restingFixture);

    b2BodyDef moverDef;
    moverDef.type = b2_kinematicBody;
    moverDef.position.Set(-10.0f, 0.0f);
    moverDef.linearVelocity.Set(4.0f, 0.0f);
    b2FixtureDef moverFixture;
    moverFixture.shape = &box;
    moverFixture.filter.maskBits = c.moverMask;
    moverFixture.filter.groupIndex = c.moverGroup;
    world.CreateBody(&moverDef)->CreateFixture(&moverFixture);

    // The first step pairs what was created; the bodies are then far apart and no contact exists.
    world.Step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(world.GetContactCount(), 0) << c.what;
    // 2.5 s at 4 units per second: the mover ends on the resting body.
    for (int i = 0; i < 150; ++i) world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_EQ(world.GetContactCount(), c.contact ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, Box2dPairSearch,
    testing::Values(PairCase{"default mask", 0xFFFF, 0, 0, false, true},
                    PairCase{"empty mask", 0, 0, 0, false, false},
                    PairCase{"empty mask, shared negative group", 0, -1, -1, false, false},
                    PairCase{"empty mask, shared positive group forces collision", 0, 1, 1, false, true},
                    PairCase{"empty mask, other positive group", 0, 1, 2, false, false},
                    PairCase{"empty mask, a user filter that accepts every pair", 0, 0, 0, true, true}));

}  // namespace
