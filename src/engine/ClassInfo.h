#pragma once
// What the engine knows of a behaviour class: its name, how to make one, the fields that scene files
// set (and the state worth inspecting), and the messages it handles with their argument kinds.
//
// A behaviour class describes itself in a static `describe` function:
//
//   static void describe(ClassBuilder<Gate>& c) {
//       c.field("gate_hp", &Gate::gate_hp);   // set by scene files, shown by `find`
//       c.state("hp", &Gate::hp);             // shown by `find` and `objects`, not settable
//       c.message("hurt", &Gate::hurt);       // void hurt(int)
//   }
//
// A base class writes its describe as a template over the builder so that derived classes call it.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/Value.h"

namespace eng {

class Behaviour;
class World;
using Json = nlohmann::json;

// A field value of the wrong type. what() says what was expected.
struct FieldTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// JSON conversion of the field types a scene file can set.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j) {
        if (!j.is_boolean()) throw FieldTypeError("expected true or false");
        return j.get<bool>();
    }
    static Json write(bool v) { return v; }
};
template <>
struct FieldCodec<int> {
    static int read(const Json& j) {
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_number_float() && j.get<double>() == std::floor(j.get<double>())) return static_cast<int>(j.get<double>());
        throw FieldTypeError("expected a whole number");
    }
    static Json write(int v) { return v; }
};
template <>
struct FieldCodec<float> {
    static float read(const Json& j) {
        if (!j.is_number()) throw FieldTypeError("expected a number");
        return j.get<float>();
    }
    static Json write(float v) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static std::string read(const Json& j) {
        if (!j.is_string()) throw FieldTypeError("expected a string");
        return j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
    static Vec2 read(const Json& j) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            throw FieldTypeError("expected [x, y]");
        return {j[0].get<float>(), j[1].get<float>()};
    }
    static Json write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
    static Vec3 read(const Json& j) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) throw FieldTypeError("expected [x, y] or [x, y, z]");
        for (const auto& e : j)
            if (!e.is_number()) throw FieldTypeError("expected [x, y] or [x, y, z]");
        return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
    static Json write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
    static Color read(const Json& j);  // [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"
    static Json write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::vector<T> read(const Json& j) {
        if (!j.is_array()) throw FieldTypeError("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(FieldCodec<T>::read(e));
        return out;
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};

struct FieldInfo {
    std::string name;
    bool settable = true;   // scene files and overrides may set it
    bool reference = false; // an object reference (or a list of them), given by path in scene files
    bool referenceList = false;
    std::function<Json(const Behaviour&, const World&)> get;
    std::function<void(Behaviour&, const Json&)> set;               // plain values; throws FieldTypeError
    std::function<void(Behaviour&, const std::vector<ObjectId>&)> setRefs;  // references, resolved
};

struct MessageInfo {
    ArgKind arg = ArgKind::none;
    std::function<void(Behaviour&, const Value&)> call;  // the value already has kind `arg`
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageInfo> messages;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MessageInfo* message(const std::string& n) const {
        auto it = messages.find(n);
        return it == messages.end() ? nullptr : &it->second;
    }
};

// Path of an object for display (defined with the world).
Json objectRefJson(const World& world, ObjectId id);

template <class B>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T, class C>
    ClassBuilder& field(const char* name, T C::*member) {
        return add(name, member, true);
    }
    template <class T, class C>
    ClassBuilder& state(const char* name, T C::*member) {
        return add(name, member, false);
    }

    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)()) {
        return msg(name, ArgKind::none, [fn](Behaviour& b, const Value&) { (self(b).*fn)(); });
    }
    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)(int)) {
        return msg(name, ArgKind::integer, [fn](Behaviour& b, const Value& v) { (self(b).*fn)(std::get<int>(v)); });
    }
    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)(float)) {
        return msg(name, ArgKind::real, [fn](Behaviour& b, const Value& v) { (self(b).*fn)(std::get<float>(v)); });
    }
    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)(const std::string&)) {
        return msg(name, ArgKind::text,
                   [fn](Behaviour& b, const Value& v) { (self(b).*fn)(std::get<std::string>(v)); });
    }
    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)(std::string)) {
        return msg(name, ArgKind::text,
                   [fn](Behaviour& b, const Value& v) { (self(b).*fn)(std::get<std::string>(v)); });
    }
    template <class C>
    ClassBuilder& message(const char* name, void (C::*fn)(ObjectId)) {
        return msg(name, ArgKind::object, [fn](Behaviour& b, const Value& v) { (self(b).*fn)(std::get<ObjectId>(v)); });
    }

private:
    static B& self(Behaviour& b) { return static_cast<B&>(b); }
    static const B& self(const Behaviour& b) { return static_cast<const B&>(b); }

    ClassBuilder& msg(const char* name, ArgKind kind, std::function<void(Behaviour&, const Value&)> call) {
        info_.messages[name] = MessageInfo{kind, std::move(call)};
        return *this;
    }

    template <class T, class C>
    ClassBuilder& add(const char* name, T C::*member, bool settable) {
        static_assert(std::is_base_of_v<C, B>);
        FieldInfo f;
        f.name = name;
        f.settable = settable;
        if constexpr (std::is_same_v<T, ObjectId>) {
            f.reference = true;
            f.get = [member](const Behaviour& b, const World& w) { return objectRefJson(w, self(b).*member); };
            f.setRefs = [member](Behaviour& b, const std::vector<ObjectId>& ids) {
                self(b).*member = ids.empty() ? ObjectId{} : ids.front();
            };
        } else if constexpr (std::is_same_v<T, std::vector<ObjectId>>) {
            f.reference = f.referenceList = true;
            f.get = [member](const Behaviour& b, const World& w) {
                Json a = Json::array();
                for (ObjectId id : self(b).*member) a.push_back(objectRefJson(w, id));
                return a;
            };
            f.setRefs = [member](Behaviour& b, const std::vector<ObjectId>& ids) { self(b).*member = ids; };
        } else {
            f.get = [member](const Behaviour& b, const World&) { return FieldCodec<T>::write(self(b).*member); };
            f.set = [member](Behaviour& b, const Json& j) { self(b).*member = FieldCodec<T>::read(j); };
        }
        // A derived class may describe a field again (for example to make it settable): last wins.
        for (auto& existing : info_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassInfo& info_;
};

}  // namespace eng
