// The world's context slots: one object per type, found by type, replaced or cleared by setting.
#include <gtest/gtest.h>

#include "engine/WorldContext.h"

namespace {

struct First {
    int n = 1;
};
struct Second {
    int n = 2;
};

TEST(WorldContextTest, OneSlotPerTypeReplacedAndClearedBySetting) {
    eng::WorldContext c;
    EXPECT_EQ(c.get<First>(), nullptr) << "a type never set reads as null";
    First a, b;
    Second s;
    c.set(&a);
    c.set(&s);
    EXPECT_EQ(c.get<First>(), &a);
    EXPECT_EQ(c.get<Second>(), &s);
    c.set(&b);
    EXPECT_EQ(c.get<First>(), &b) << "setting again replaces";
    EXPECT_EQ(c.get<Second>(), &s) << "and leaves other types alone";
    c.set<First>(nullptr);
    EXPECT_EQ(c.get<First>(), nullptr);
    EXPECT_EQ(c.get<Second>(), &s);
}

}  // namespace
