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

#include <nlohmann/json_fwd.hpp>

#include "engine/ComponentKind.h"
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

// JSON conversion of the field types a scene file can set: bool, int, float, std::string, Vec2, Vec3,
// Color and std::vector of any of them. The conversions live in ClassInfo.cpp so that this header
// (which every behaviour includes) needs only the JSON library's declarations; a field of another
// type fails to link, naming FieldCodec<T>.
//   read:  throws FieldTypeError saying what was expected.
//   write: the value as a scene file would give it.
template <class T>
struct FieldCodec {
    static T read(const Json& j);
    static Json write(const T& v);
    static void writeTo(const T& v, Json& out);
};

struct FieldInfo {
    std::string name;
    bool settable = true;   // scene files and overrides may set it
    bool reference = false; // an object reference (or a list of them), given by path in scene files
    bool referenceList = false;
    std::function<void(const Behaviour&, const World&, Json& out)> write;  // the current value
    // The current value as a scene file would give it (a path, or null, for a reference).
    Json get(const Behaviour& b, const World& w) const;
    std::function<void(Behaviour&, const Json&)> set;               // plain values; throws FieldTypeError
    std::function<void(Behaviour&, const std::vector<ObjectId>&)> setRefs;  // references, resolved
};

struct MessageInfo {
    ArgKind arg = ArgKind::none;
    std::function<void(Behaviour&, const Value&)> call;  // the value already has kind `arg`
};

// A message name with its hash, worked out once for a send that asks every behaviour of an object.
struct MessageKey {
    explicit MessageKey(std::string_view n) : name(n), hash(std::hash<std::string_view>{}(n)) {}
    std::string_view name;
    std::size_t hash;
};
// The hash and comparison of the message table, taking names and keys alike.
struct MessageNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view n) const { return std::hash<std::string_view>{}(n); }
    std::size_t operator()(const MessageKey& k) const { return k.hash; }
};
struct MessageNameEqual {
    using is_transparent = void;
    static std::string_view nameOf(std::string_view n) { return n; }
    static std::string_view nameOf(const MessageKey& k) { return k.name; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return nameOf(a) == nameOf(b);
    }
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    // ComponentKind::fixedUpdate / update where the class overrides that hook.
    ComponentKinds hookKinds = 0;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageInfo, MessageNameHash, MessageNameEqual> messages;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MessageInfo* message(std::string_view n) const { return message(MessageKey(n)); }
    const MessageInfo* message(const MessageKey& k) const {
        auto it = messages.find(k);
        return it == messages.end() ? nullptr : &it->second;
    }
};

// Path of an object for display, or null when it is gone (defined with the world).
void objectRefJson(const World& world, ObjectId id, Json& out);
Json objectRefJson(const World& world, ObjectId id);
// The paths of a list of objects, as objectRefJson gives each.
void objectRefListJson(const World& world, const std::vector<ObjectId>& ids, Json& out);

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
            f.write = [member](const Behaviour& b, const World& w, Json& out) { objectRefJson(w, self(b).*member, out); };
            f.setRefs = [member](Behaviour& b, const std::vector<ObjectId>& ids) {
                self(b).*member = ids.empty() ? ObjectId{} : ids.front();
            };
        } else if constexpr (std::is_same_v<T, std::vector<ObjectId>>) {
            f.reference = f.referenceList = true;
            f.write = [member](const Behaviour& b, const World& w, Json& out) {
                objectRefListJson(w, self(b).*member, out);
            };
            f.setRefs = [member](Behaviour& b, const std::vector<ObjectId>& ids) { self(b).*member = ids; };
        } else {
            f.write = [member](const Behaviour& b, const World&, Json& out) { FieldCodec<T>::writeTo(self(b).*member, out); };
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
