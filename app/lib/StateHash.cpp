/*
 * Folds the battle's state into one 64-bit number, so that two runs can be compared by a single
 * value. StateHash::of() feeds a fixed sequence of values into the local Fnv class, whose typed
 * methods all end in bytes(). Changing what is fed, or its order, changes the result, and records
 * made before would no longer match.
 */
#include "StateHash.h"

#include <bit>
#include <cstring>

#include <nlohmann/json.hpp>

#include "core/GameDataCodec.h"
#include "core/GameSession.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace app {

namespace {

class Fnv {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3ULL;
    }
    // Takes the eight bytes as they lie in memory, so the result depends on the machine's byte
    // order.
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    // Hashing bits makes the comparison exact: 0.0 and -0.0 count as different.
    void f32(float v) { u64(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" hash differently.
    void str(const std::string& s) {
        u64(s.size());
        bytes(s.data(), s.size());
    }
    // Numbers of a JSON value by kind: whole ones as they are, decimals by their bits.
    void json(const nlohmann::json& j) {
        // The kind is hashed before the value, so 1 and 1.0 differ, as do a signed and an unsigned
        // 1. A null adds its kind alone.
        u64(static_cast<std::uint64_t>(j.type()));
        if (j.is_number_float()) f64(j.get<double>());
        else if (j.is_number_unsigned()) u64(j.get<std::uint64_t>());
        else if (j.is_number_integer()) u64(static_cast<std::uint64_t>(j.get<std::int64_t>()));
        else if (j.is_boolean()) u64(j.get<bool>() ? 1 : 0);
        else if (j.is_string()) str(j.get<std::string>());
        else if (j.is_array()) {
            u64(j.size());
            for (const auto& e : j) json(e);
        } else if (j.is_object()) {
            u64(j.size());
            // nlohmann::json keeps object keys sorted, so the order of insertion has no effect.
            for (const auto& [k, v] : j.items()) {
                str(k);
                json(v);
            }
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t StateHash::of(const eng::World& world, const core::GameSession& session, long long battleStep) {
    Fnv h;
    h.u64(static_cast<std::uint64_t>(battleStep));
    h.f64(world.timeScale());
    h.json(core::GameDataCodec::toJson(session));
    h.str(world.random().state());
    std::uint64_t count = 0;
    world.forEach([&](eng::GameObject& o) {
        const nlohmann::json* hp = nullptr;
        nlohmann::json hpValue;
        // The first behaviour with an "hp" field supplies the value; later ones are not looked at.
        for (const eng::Behaviour* b : o.getAll<eng::Behaviour>())
            if (const eng::FieldInfo* f = b->classInfo().field("hp")) {
                hpValue = f->get(*b, world);
                hp = &hpValue;
                break;
            }
        if (!hp && o.tag() == "Untagged") return;
        ++count;
        h.str(o.name());
        h.str(o.tag());
        const eng::Vec3 p = o.position();
        h.f32(p.x);
        h.f32(p.y);
        if (hp) h.json(*hp);
    });
    h.u64(count);
    return h.value();
}

// Climbs from the object to the root, putting each parent's name in front: "Button" becomes
// "Panel/Button", then "Canvas/Panel/Button".
std::string StateHash::pathOf(const eng::World& world, const eng::GameObject& object) {
    std::string path = object.name();
    for (const eng::GameObject* p = world.get(object.parent()); p; p = world.get(p->parent())) path = p->name() + "/" + path;
    return path;
}

}  // namespace app
