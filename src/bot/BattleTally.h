#pragma once
// What the bot's battle came to, counted as it went: heroes hired by kind (a hire icon touched and
// the record's hire count risen after it) and zombies killed by kind (the record's kill count risen
// in a frame, put down to the zombies that left the field in that frame, in scene order; kills
// beyond them count as "unseen").
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ObjectId.h"

namespace eng {
class World;
}

namespace bot {

class BattleTally {
public:
    // The hero kinds in the order of their hire icons "h1" to "h5".
    static const std::vector<std::string>& heroKinds();
    // The hero kind an icon hires ("h1" -> "blademan"); empty for any other icon.
    static std::string heroOfIcon(const std::string& icon);

    // A hire icon was touched; the hire counts when the record shows it at the next watch.
    void noteHireTouch(const std::string& icon, int heroBuildBefore);
    // After every frame.
    void watch(const eng::World& world);

    const std::map<std::string, int>& hired() const { return hired_; }
    const std::map<std::string, int>& kills() const { return kills_; }

private:
    struct Seen {
        std::string kind;
        long long order;  // scene order of the first sighting, for a stable attribution
    };
    std::unordered_map<eng::ObjectId, Seen> zombies_;
    long long nextOrder_ = 0;
    int killedBefore_ = -1;
    bool gateCounted_ = false;
    std::string pendingIcon_;
    int pendingBuild_ = 0;
    std::map<std::string, int> hired_;
    std::map<std::string, int> kills_;
};

}  // namespace bot
