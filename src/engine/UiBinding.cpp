/*
 * Reads method bindings from a scene's JSON, checks them, and later carries them out on live
 * objects. loadAll checks the shape, class, method and argument of a binding as it reads it, then
 * registers a reference whose callback checks the target's behaviour and stores its id once the
 * tree exists. call uses that id to look up the object and behaviour afresh, so no pointer is held
 * between calls. describe turns a binding back into JSON.
 */
#include "engine/UiBinding.h"

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/BehaviourRegistry.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/World.h"

namespace eng {

namespace {

// The argument kinds a method accepts from a binding, as messages convert them.
bool accepts(ArgKind want, UiBinding::Arg have) {
    // A method declared without an argument accepts whatever the binding passes, and a whole
    // number also suits a real parameter. The reverse fails: a binding with no argument does not
    // suit a method that wants one.
    switch (have) {
        case UiBinding::Arg::none: return want == ArgKind::none;
        case UiBinding::Arg::self: return want == ArgKind::none || want == ArgKind::object;
        case UiBinding::Arg::integer: return want == ArgKind::none || want == ArgKind::integer || want == ArgKind::real;
    }
    return false;
}

// The first match in component order wins, so of two behaviours of one class the first is called.
// The pointer belongs to the object; null means no match.
Behaviour* behaviourOn(const GameObject& o, const std::string& className) {
    for (const auto& c : o.components())
        if (auto* b = GameObject::as<Behaviour>(c.get()); b && b->typeName() == className) return b;
    return nullptr;
}

// Checks everything but the target object, of which just the path string is tested here; `target`
// in the result is not filled in yet.
UiBinding readOne(const Json& d, const std::string& key, const World& world) {
    if (!d.is_object()) throw FieldError(key, "expected {\"target\", \"behaviour\", \"method\", \"arg\"}");
    try {
        LoadContext::checkKeys(d, {"target", "behaviour", "method", "arg"});
    } catch (const FieldError& e) {
        // The binding's key goes in front, so an unknown "foo" in the second entry is reported as
        // onClick[1].foo.
        throw FieldError(key + "." + e.field, e.what());
    }
    UiBinding b;
    // This must come before the reads below: indexing a const JSON object by a missing key is
    // undefined.
    for (const char* k : {"target", "behaviour", "method"})
        if (!d.contains(k) || !d[k].is_string() || d[k].get<std::string>().empty())
            throw FieldError(key + "." + k, "expected a non-empty string");
    b.behaviour = d["behaviour"].get<std::string>();
    b.method = d["method"].get<std::string>();
    // Looked up by class and not on the object, which need not exist yet.
    const ClassInfo* info = world.behaviours().find(b.behaviour);
    if (!info) throw FieldError(key + ".behaviour", "unknown behaviour '" + b.behaviour + "'");
    const MessageInfo* m = info->message(b.method);
    if (!m) throw FieldError(key + ".method", "'" + b.behaviour + "' has no method '" + b.method + "'");
    // A null "arg" counts as left out.
    if (d.contains("arg") && !d["arg"].is_null()) {
        const Json& a = d["arg"];
        if (a.is_string() && a.get<std::string>() == "self") {
            b.arg = UiBinding::Arg::self;
        } else if (a.is_number_integer()) {
            // A number written as 3.0 is not an integer to the JSON library and ends in the error
            // below instead.
            b.arg = UiBinding::Arg::integer;
            try {
                b.value = FieldCodec<int>::read(a);
            } catch (const FieldTypeError& e) {
                throw FieldError(key + ".arg", e.what());
            }
        } else {
            throw FieldError(key + ".arg", "expected \"self\" or a whole number");
        }
    }
    // Tested even when "arg" is left out, so a method that needs a number refuses a binding
    // without one.
    if (!accepts(m->arg, b.arg))
        throw FieldError(key + ".arg", "method '" + b.method + "' of " + b.behaviour + " takes " + argKindName(m->arg));
    return b;
}

}  // namespace

void UiBinding::loadAll(const Json& desc, const std::string& key, LoadContext& ctx, const Component& owner,
                        std::vector<UiBinding>& out) {
    out.clear();
    if (!desc.contains(key) || desc[key].is_null()) return;
    const Json& v = desc[key];
    // These point into `desc`, so they are used during this call and not in the callback.
    std::vector<const Json*> items;
    if (v.is_array())
        for (const Json& e : v) items.push_back(&e);
    else
        items.push_back(&v);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string where = v.is_array() ? key + "[" + std::to_string(i) + "]" : key;
        out.push_back(readOne(*items[i], where, ctx.world()));
    }
    const std::string file = ctx.document().file;
    const std::string type(owner.typeName());
    // The callback holds `out` by reference and an index into it, and `owner` by reference, so
    // both must outlive the build. The path and strings are copied, as `desc` may be gone by then.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string where = v.is_array() ? key + "[" + std::to_string(i) + "]" : key;
        const Json& path = (*items[i])["target"];
        // The target's behaviours exist once the whole tree is built, which is when this runs.
        ctx.reference(type + "." + where + ".target", path, [&out, i, &owner, file, type, where, path](ObjectId id) {
            const World& world = owner.world();
            const GameObject* t = world.get(id);
            if (t && !behaviourOn(*t, out[i].behaviour))
                throw SceneError(file, owner.gameObject().path(), type + "." + where + ".target",
                                 "'" + path.get<std::string>() + "' has no behaviour '" + out[i].behaviour + "'");
            out[i].target = id;
        });
    }
}

void UiBinding::call(World& world, ObjectId self) const {
    GameObject* t = world.get(target);
    Behaviour* b = t ? behaviourOn(*t, behaviour) : nullptr;
    if (!b) {
        world.log().channel("ui").error("binding to " + behaviour + "." + method + ": the target has left the scene");
        return;
    }
    // Stays empty for a binding without an argument.
    Value a;
    if (arg == Arg::self) a = self;
    else if (arg == Arg::integer) a = value;
    world.invoke(*b, method, a);
}

Json UiBinding::describe(const World& world) const {
    Json j{{"target", objectRefJson(world, target)}, {"behaviour", behaviour}, {"method", method}};
    if (arg == Arg::self) j["arg"] = "self";
    else if (arg == Arg::integer) j["arg"] = value;
    return j;
}

}  // namespace eng
