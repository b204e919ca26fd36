#pragma once
// The crowded field the physics benchmarks run: the endless mode's limit of 150 zombies against a
// full 120 heroes on one lane, with projectiles and debris in flight. The same layout, drawn once
// from a fixed seed, is built both in the engine's world and in a bare Box2D world.
#include <string>
#include <vector>

namespace bench {

struct UnitLayout {
    bool hero = true;
    float x = 0, y = 0;
    float speed = 0;      // world units per physics step, signed
    float detectDis = 0;  // length of the detection box ahead
    int period = 10;      // physics steps between detections: 10 for heroes (0.2 s), 15 for zombies
    int phase = 0;        // steps before the first detection, so that detections spread over steps
};

struct FlyerLayout {
    bool projectile = true;  // a small ball (grenade, stone) or a debris piece (box)
    float x = 0;
    float vx = 0, vy = 0;  // launch velocity, world units per second
    int life = 60;         // physics steps between launches
    int phase = 0;
};

struct CrowdedField {
    // Field constants of the battle scene.
    static constexpr float kLaneY = -1.3f;
    static constexpr float kGroundY = -1.65f;  // centre of the ground strip (top at -1.45)
    static constexpr float kLeft = -2.8f, kRight = 3.0f;  // units wrap round between these
    static constexpr float kLaunchY = -0.6f;
    static constexpr float kUnitW = 0.3f, kUnitH = 0.5f;

    std::vector<UnitLayout> units;
    std::vector<FlyerLayout> flyers;

    // 150 zombies, 120 heroes and `flyers` bodies in flight (half projectiles, half debris).
    static CrowdedField make(int zombies = 150, int heroes = 120, int flyers = 40);
    // The field as a scene file for the engine (BenchUnit and BenchFlyer behaviours), written under
    // the temporary folder; returns its path.
    std::string writeScene() const;
    // Detections a step makes on average.
    double detectionsPerStep() const;
};

}  // namespace bench
