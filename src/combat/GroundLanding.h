#pragma once
// How a thrown or dropped projectile ends: its first contact with the object named "ground" bursts
// it, leaving its effect where it landed for a while. The ground is made of several colliders and a
// removed projectile stays in physics until the end of the frame, so only the first contact counts.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace combat {

class GroundLanding {
public:
    // The effect clones stay this long, in seconds of game time.
    static constexpr double kEffectSeconds = 1.2;

    struct Landing {
        eng::Vec3 at;          // where the projectile landed
        eng::ObjectId effect;  // the clone of its effect there, none without a template
    };

    // On the first contact with "ground": sets `landed` and clones `effectTemplate` at the
    // projectile. Nothing for any other contact or once landed.
    static std::optional<Landing> land(eng::Behaviour& projectile, const eng::Contact& contact, bool& landed,
                                       eng::ObjectId effectTemplate);
    // After the damage: plays `sound`, removes the effect after kEffectSeconds and the projectile now.
    static void finish(eng::Behaviour& projectile, const Landing& landing, const std::string& sound);
};

}  // namespace combat
