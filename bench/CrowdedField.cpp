/*
 * Draws a crowded field from a seeded generator and turns it into a JSON scene. make() fills the
 * two layout lists, which writeScene() and detectionsPerStep() read without changing them.
 */
#include "CrowdedField.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace bench {

CrowdedField CrowdedField::make(int zombies, int heroes, int flyers) {
    CrowdedField f;
    std::mt19937 gen(20240611u);
    // All draws share one generator, and braced lists are evaluated left to right, so adding or
    // reordering a draw changes the values after it.
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    // The detection lengths of the kinds: close fighters 0.2, pistol 1.8, bomb and gun 3; among
    // zombies the stone thrower looks 2 ahead.
    const float heroReach[] = {0.2f, 1.8f, 3.0f, 3.0f, 0.2f};
    for (int i = 0; i < heroes; ++i)
        f.units.push_back({true, uni(kLeft, kRight), kLaneY + uni(-0.1f, 0.1f), uni(0.005f, 0.011f), heroReach[i % 5], 10, i % 10});
    // Zombies walk left, hence the negated speed. The phase runs through the whole period, so 150
    // zombies put 10 detections on each step.
    for (int i = 0; i < zombies; ++i)
        f.units.push_back({false, uni(kLeft, kRight), kLaneY + uni(-0.1f, 0.1f), -uni(0.004f, 0.03f), i % 7 == 0 ? 2.0f : 0.2f, 15,
                           i % 15});
    // Lives run from 45 to 74 and phases stay below 45, so a phase is less than its flyer's life.
    for (int i = 0; i < flyers; ++i)
        f.flyers.push_back({i % 2 == 0, uni(kLeft, kRight), uni(-2.0f, 2.0f), uni(2.0f, 6.0f), 45 + i % 30, i % 45});
    return f;
}

// A unit with period p counts as 1/p: 120 heroes at 10 and 150 zombies at 15 give 12 + 10 = 22.
double CrowdedField::detectionsPerStep() const {
    double n = 0;
    for (const UnitLayout& u : units) n += 1.0 / u.period;
    return n;
}

std::string CrowdedField::writeScene() const {
    using nlohmann::json;
    json objects = json::array();
    // The JSON library reads a braced list of pairs that begin with strings as an object and other
    // lists as arrays; the extra braces around the component make "components" an array of one.
    objects.push_back({{"name", "ground"},
                       {"position", {0, kGroundY}},
                       {"components", {{{"type", "Collider"}, {"size", {30, 0.4}}, {"category", "ground"}}}}});
    // One counter serves both sides, so with the default counts the names run from hero0 to
    // hero119 and on from zombie120.
    int n = 0;
    for (const UnitLayout& u : units) {
        objects.push_back(
            {{"name", (u.hero ? "hero" : "zombie") + std::to_string(n++)},
             {"tag", u.hero ? "Player" : "enemy"},
             {"position", {u.x, u.y}},
             {"components",
              {{{"type", "BenchUnit"}, {"speed", u.speed}, {"detectDis", u.detectDis}, {"period", u.period}, {"phase", u.phase}},
               {{"type", "Body"}, {"bodyType", "kinematic"}},
               {{"type", "Collider"}, {"size", {kUnitW, kUnitH}}, {"category", "units"}, {"mask", 0}}}}});
    }
    n = 0;
    for (const FlyerLayout& s : flyers) {
        json collider = s.projectile ? json{{"type", "Collider"}, {"shape", "circle"}, {"radius", 0.05}, {"density", 127}}
                                     : json{{"type", "Collider"}, {"size", {0.1, 0.1}}, {"density", 100}};
        collider["category"] = s.projectile ? "projectiles" : "debris";
        collider["mask"] = "ground";
        objects.push_back({{"name", (s.projectile ? "bomb" : "piece") + std::to_string(n++)},
                           {"position", {s.x, kLaunchY}},
                           {"components",
                            {{{"type", "BenchFlyer"}, {"velocity", {s.vx, s.vy}}, {"life", s.life}, {"phase", s.phase}},
                             {{"type", "Body"}, {"bodyType", "dynamic"}},
                             collider}}});
    }
    // Gravity, layer bits, sizes and densities are repeated in BareCrowdedField's constructor; a
    // change here needs the same change there, or the two worlds no longer carry the same load.
    const json scene{{"gravity", {0, -9.81}},
                     {"layers", {{"ground", 1}, {"units", 2}, {"projectiles", 4}, {"debris", 8}}},
                     {"objects", objects}};
    // The process id keeps parallel runs apart; a second call in the same process overwrites the
    // first file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gb-bench-" + std::to_string(::getpid()) + "-CrowdedField.json");
    // The temporary stream closes at the end of this statement, so the text is flushed before the
    // path is returned.
    std::ofstream(path) << scene.dump();
    return path.string();
}

}  // namespace bench
