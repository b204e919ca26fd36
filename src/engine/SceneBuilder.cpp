/*
 * Turns a scene's JSON into detached game objects in stages. read() parses the file, splices in
 * the includes and checks the top-level fields; applyOverrides() edits that tree before objects
 * are built from it. buildObject() then walks it depth-first, creating objects and components,
 * while references between objects are only collected in the LoadContext, and resolve() sets them
 * once the whole tree exists. buildScene() and buildClone() share this path and differ in where a
 * reference is looked up and in whether loaded components are reused.
 */
#include "engine/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/BehaviourRegistry.h"
#include "engine/JsonFile.h"
#include "engine/SceneFields.h"
#include "engine/ComponentTypes.h"
#include "engine/World.h"

namespace eng {

using namespace std::string_view_literals;  // keys compared by length first

namespace {

// The component of this description as a copy of the same object loaded it, if one did.
const Component* preparedFor(const SceneDocument& doc, const Json& desc) {
    // The key is the address of the JSON node, not its content, so only the very same node of the
    // same document gives a hit.
    const auto it = doc.loaded.find(&desc);
    return it == doc.loaded.end() ? nullptr : it->second.get();
}

// "_file", which markFile() adds, counts as a comment too, and so passes the checks for unknown
// keys.
bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

// The text at desc[key], or "" when it is missing or not a string.
std::string textAt(const Json& desc, const char* key) {
    const auto it = desc.find(key);
    return it != desc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const char* jsonTypeName(const Json& j) {
    return j.type_name();
}

// Depth-first search of a description tree for an object by path or by name alone.
Json* findNode(Json& objects, std::string_view path) {
    if (!objects.is_array()) return nullptr;
    // A name alone matches at any depth; an object is tested before its children, and its whole
    // subtree before its next sibling.
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects) {
            if (o.is_object() && textAt(o, "name") == path) return &o;
            if (o.is_object() && o.contains("children"))
                if (Json* hit = findNode(o["children"], path)) return hit;
        }
        return nullptr;
    }
    // The first part must name an object of this very array. The rest goes through the same
    // search, so its last part may lie deeper than written: "a/b" also finds a/x/b. Siblings
    // sharing the first name are tried in turn.
    const std::string_view head = path.substr(0, slash);
    for (auto& o : objects)
        if (o.is_object() && textAt(o, "name") == head && o.contains("children"))
            if (Json* hit = findNode(o["children"], path.substr(slash + 1)); hit) return hit;
    return nullptr;
}

// Turns a file error into a SceneError, so that callers meet one kind of error; `missing` replaces
// the message only when the file was not there.
Json readJsonFile(const std::string& file, const std::string& missing) {
    try {
        return JsonFile::read(file);
    } catch (const JsonFileError& e) {
        throw SceneError(file, "", "", e.missing ? missing : e.what());
    }
}

// Replaces every object {"include": "file.json", ...} by the object described in that file (a path
// relative to the including file), with the including entry's other keys laid over it. Objects that
// came from another file carry "_file", so that errors name the file they were written in.
void markFile(Json& o, const std::string& file) {
    // Runs before the file's own includes are expanded, so it marks just what that file holds. An
    // object already marked is left alone with everything below it.
    if (!o.is_object() || o.contains("_file")) return;
    o["_file"] = file;
    if (o.contains("children") && o["children"].is_array())
        for (Json& c : o["children"]) markFile(c, file);
}

// What one scene's expansion has used so far, against the limits at the top of SceneBuilder.h.
struct Expansion {
    int includes = 0;  // files read for "include" entries
    int objects = 0;   // object descriptions, those of included files counted as often as included
};

// Works in place, with one `used` shared by the whole recursion, so the limits hold for the scene
// and not for each file. A file that includes itself among its children therefore ends in a
// SceneError instead of recursing forever.
void expandIncludes(Json& objects, const std::string& file, int depth, Expansion& used) {
    if (!objects.is_array()) return;
    for (Json& o : objects) {
        if (!o.is_object()) continue;
        const auto nameOf = [&o] { return textAt(o, "name"); };
        // Counted before the test: object 20000 passes and the next one is refused. An include
        // entry and the object that replaces it count as one.
        if (++used.objects > SceneBuilder::kMaxObjects)
            throw SceneError(file, nameOf(), "", "the scene has more than " + std::to_string(SceneBuilder::kMaxObjects) +
                                                     " objects, with those of its included files");
        // The top array has depth 0, so depth 64 passes and 65 fails. This also bounds the
        // recursion of buildObject() over the same tree later.
        if (depth > SceneBuilder::kMaxObjectDepth)
            throw SceneError(file, nameOf(), "children",
                             "objects nest deeper than " + std::to_string(SceneBuilder::kMaxObjectDepth) + " levels");
        bool expanded = false;  // the children came from the included file and are expanded already
        if (o.contains("include")) {
            const std::string where = nameOf();
            if (!o["include"].is_string()) throw SceneError(file, where, "include", "expected a file path");
            if (depth > SceneBuilder::kMaxIncludeDepth) throw SceneError(file, where, "include", "includes nest too deep");
            if (++used.includes > SceneBuilder::kMaxIncludes)
                throw SceneError(file, where, "include",
                                 "the scene includes more than " + std::to_string(SceneBuilder::kMaxIncludes) + " files");
            // ".." is worked out on the text alone: "../parts/x.json" included from
            // "scenes/a.json" becomes "parts/x.json".
            const std::string inc =
                (std::filesystem::path(file).parent_path() / o["include"].get<std::string>()).lexically_normal().string();
            Json base = readJsonFile(inc, "no such file to include");
            if (!base.is_object()) throw SceneError(inc, "", "", "an included file holds one object");
            markFile(base, inc);
            // Expanded before the merge and with `inc` as the file, so that paths in the included
            // file are relative to its own folder.
            if (base.contains("children")) expandIncludes(base["children"], inc, depth + 1, used);
            // "children" of the including entry replace the file's list and have yet to be
            // expanded. Without them the list is the one expanded just above, and a second pass
            // would count its objects twice.
            expanded = !o.contains("children");
            // Each key is replaced whole, not merged: an entry with its own "components" drops all
            // the components of the included file.
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.key() != "include") base[it.key()] = it.value();
            o = std::move(base);
        }
        if (!expanded && o.contains("children")) {
            const std::string from = textAt(o, "_file");
            expandIncludes(o["children"], from.empty() ? file : from, depth + 1, used);
        }
    }
}

}  // namespace

GameObject* findInTrees(const World& world, const std::vector<ObjectId>& roots, std::string_view path) {
    if (path.empty()) return nullptr;
    // The leading slash changes nothing else: "/door" is searched at every depth, just like
    // "door".
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        // A name alone: the first object of that name, depth-first in scene order.
        std::function<GameObject*(const std::vector<ObjectId>&)> dfs = [&](const std::vector<ObjectId>& ids) -> GameObject* {
            for (ObjectId id : ids) {
                GameObject* o = world.get(id);
                if (!o) continue;
                if (o->name() == path) return o;
                if (GameObject* hit = dfs(o->children())) return hit;
            }
            return nullptr;
        };
        return dfs(roots);
    }
    // Here the first part has to be the name of a root, and child() looks up the rest. Roots of
    // the same name are tried in turn, so "a/b" is found under a second root "a" when the first
    // has no such child.
    const std::string_view head = path.substr(0, slash);
    for (ObjectId id : roots) {
        GameObject* o = world.get(id);
        if (o && o->name() == head)
            if (GameObject* hit = o->child(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

void LoadContext::reference(const std::string& field, const Json& path, std::function<void(ObjectId)> set) {
    // The type is checked at once, while the field is being loaded; whether the object exists can
    // only be known in resolve().
    if (!path.is_null() && !path.is_string())
        throw FieldError(field, std::string("expected an object path or null, got ") + jsonTypeName(path));
    // `set` runs after load() has returned, so whatever it captures must live until resolve().
    refs_.push_back({owner_, objectPath_, field, path, std::move(set)});
}

// A list is read element by element through this same function and OR-ed together: with layers a =
// 1 and b = 4, ["a", "b", 8] gives 13. An empty list gives 0.
std::uint16_t LoadContext::layerBits(const std::string& field, const Json& value) const {
    if (value.is_number_unsigned() || value.is_number_integer()) {
        // Read as a long long so that the range is tested before the value is narrowed; 65536 cast
        // straight to 16 bits would become 0.
        const auto v = value.get<long long>();
        if (v < 0 || v > 0xFFFF) throw FieldError(field, "expected bits between 0 and 65535");
        return static_cast<std::uint16_t>(v);
    }
    if (value.is_string()) {
        auto it = doc_->layers.find(value.get<std::string>());
        if (it == doc_->layers.end())
            throw FieldError(field, "unknown layer '" + value.get<std::string>() + "' (declare it in \"layers\")");
        return it->second;
    }
    if (value.is_array()) {
        std::uint16_t bits = 0;
        for (const auto& e : value) bits = static_cast<std::uint16_t>(bits | layerBits(field, e));
        return bits;
    }
    throw FieldError(field, "expected layer bits, a layer name or a list of them");
}

// Makes a misspelt field an error instead of a silently ignored one. "type" is let through because
// buildObject() has used it to pick the component.
void LoadContext::checkKeys(const Json& desc, std::initializer_list<const char*> known) {
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string_view key = it.key();
        if (key == "type"sv || isComment(it.key())) continue;
        bool ok = false;
        for (const char* k : known) ok = ok || key == std::string_view(k);
        if (!ok) throw FieldError(it.key(), "unknown field");
    }
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<SceneDocument> SceneBuilder::read(const std::string& file, const std::string& name) {
    auto doc = std::make_shared<SceneDocument>();
    doc->name = name;
    doc->file = file;
    doc->json = readJsonFile(file, "no such scene '" + name + "'");
    const Json& j = doc->json;
    if (!j.is_object()) throw SceneError(file, "", "", "the top level must be a JSON object");
    // "camera" and "name" are accepted but not read here.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "objects" && k != "gravity" && k != "layers" && k != "camera" && k != "name" && !isComment(k))
            throw SceneError(file, "", k, "unknown top-level field");
    }
    if (!j.contains("objects") || !j["objects"].is_array()) throw SceneError(file, "", "objects", "expected an array of objects");
    Expansion used;
    expandIncludes(doc->json["objects"], file, 0, used);
    if (j.contains("gravity")) {
        try {
            // A value out of range is thrown as the same FieldTypeError as one of the wrong type,
            // so the one catch below reports both.
            doc->gravity = FieldCodec<Vec2>::read(j["gravity"]);
            if (!withinCoordinates(doc->gravity.x) || !withinCoordinates(doc->gravity.y))
                throw FieldTypeError("expected [x, y] within " + coordinateRange());
        } catch (const FieldTypeError& e) {
            throw SceneError(file, "", "gravity", e.what());
        }
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_object()) throw SceneError(file, "", "layers", "expected {\"name\": bits}");
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
            // The type test comes first because get() throws on a value that is no number. The
            // bounds are tested before the cast to 16 bits, which would turn 65537 into 1. A layer
            // may hold several bits.
            if (!it.value().is_number_integer() || it.value().get<long long>() <= 0 || it.value().get<long long>() > 0xFFFF)
                throw SceneError(file, "", "layers." + it.key(), "expected bits between 1 and 65535");
            doc->layers[it.key()] = static_cast<std::uint16_t>(it.value().get<int>());
        }
    }
    return doc;
}

// An overridden value is written into the JSON and so passes the same checks in buildObject() as
// one from the file. Includes are expanded by then, so their objects can be overridden too. Of two
// overrides of one field the later wins.
void SceneBuilder::applyOverrides(SceneDocument& doc, const std::vector<SceneOverride>& overrides) {
    for (const auto& o : overrides) {
        Json* node = findNode(doc.json["objects"], o.path);
        if (!node) throw SceneError(doc.file, o.path, o.field, "override names no object of the scene");
        // Without a component the override is for the object itself, and "active" is the key it
        // sets.
        if (o.component.empty()) {
            (*node)["active"] = *o.value;
            continue;
        }
        Json* comp = nullptr;
        if (node->contains("components") && (*node)["components"].is_array())
            for (auto& c : (*node)["components"])
                if (c.is_object() && textAt(c, "type") == o.component) {
                    // If the object has several components of this type, the first takes the
                    // override.
                    comp = &c;
                    break;
                }
        if (!comp) throw SceneError(doc.file, o.path, o.field, "override names no component '" + o.component + "' on the object");
        (*comp)[o.field] = *o.value;
    }
}

// Builds one object and everything below it: first its own fields, then the limits, the components
// and last the children. Parents thus enter `made` before their children, and components are
// attached before any child exists.
ObjectId SceneBuilder::buildObject(const ObjectDesc& desc, const std::string& filePath, LoadContext& ctx,
                                   std::vector<ObjectId>& made, Placement parent) {
    const Json& j = *desc.node;
    // Objects included from another file name that file in their errors (worked out for an error
    // only: every clone comes through here). Each key below is looked up once.
    auto fileOf = [&]() -> std::string {
        if (j.is_object())
            if (const auto f = j.find("_file"); f != j.end() && f->is_string()) return f->get<std::string>();
        return desc.doc->file;
    };
    if (!j.is_object()) throw SceneError(fileOf(), filePath, "", "an object must be a JSON object");
    const auto nameAt = j.find("name");
    if (nameAt == j.end() || !nameAt->is_string()) throw SceneError(fileOf(), filePath, "name", "every object needs a name (a string)");
    const std::string& name = nameAt->get_ref<const std::string&>();
    const std::string path = filePath.empty() ? name : filePath + "/" + name;

    GameObject& o = world_.newDetachedObject();
    // Recorded before the fields are read, so that an error in a field, a component or a child
    // still lets the callers destroy this object.
    made.push_back(o.id());
    o.setName(name);
    // The description shares ownership of the document and points into its JSON, and buildClone()
    // reads it again later. The nodes must therefore stay where they are once objects have been
    // built.
    o.desc_ = std::make_shared<ObjectDesc>(desc);

    // This never returns, and the code after each call relies on that. Its SceneError passes
    // through the catch blocks below, which take only field errors.
    auto fail = [&](const std::string& field, const std::string& why) { throw SceneError(fileOf(), path, field, why); };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        try {
            if (k == "name"sv || k == "components"sv || k == "children"sv || isComment(k)) continue;
            if (k == "tag"sv) {
                o.setTag(FieldCodec<std::string>::read(v));
            } else if (k == "active"sv) {
                o.activeSelf_ = FieldCodec<bool>::read(v);
            } else if (k == "position"sv) {
                o.localPos_ = FieldCodec<Vec3>::read(v);
                const Vec3& p = o.localPos_;
                if (!withinCoordinates(p.x) || !withinCoordinates(p.y) || !withinCoordinates(p.z))
                    fail(k, "expected coordinates within " + coordinateRange());
            } else if (k == "scale"sv) {
                if (v.is_number()) {
                    const float s = FieldCodec<float>::read(v);
                    o.localScale_ = {s, s};
                } else {
                    o.localScale_ = FieldCodec<Vec2>::read(v);
                }
                // The sign is free and only the size is limited, so -2 passes just as 2 does.
                if (std::fabs(o.localScale_.x) > kMaxScale || std::fabs(o.localScale_.y) > kMaxScale)
                    fail(k, "expected a scale factor within " + shortNumber(-kMaxScale) + " to " + shortNumber(kMaxScale));
            } else if (k == "rotation"sv) {
                o.localRot_ = FieldCodec<float>::read(v);
            } else if (k == "keep"sv) {
                o.persistent_ = FieldCodec<bool>::read(v);
            } else {
                fail(k, "unknown field");
            }
        } catch (const FieldTypeError& e) {
            fail(k, e.what());
        }
    }

    // The scene file alone must not place an object beyond the limits its fields have, through the
    // scales and offsets of its parents.
    const Placement here{parent.scale * std::max(std::fabs(o.localScale_.x), std::fabs(o.localScale_.y)),
                         parent.reach + parent.scale * std::hypot(o.localPos_.x, o.localPos_.y)};
    // The reach is an upper bound: offsets are added as if they all pointed the same way, and
    // rotation is left out as it cannot lengthen one. Under a parent of scale 2 and reach 10, an
    // object at [3, 4] with scale [1, 3] gets reach 10 + 2 * 5 = 20 and scale 2 * 3 = 6.
    if (here.scale > kMaxScale)
        fail("scale", "with its parents' scales the object is scaled beyond " + shortNumber(kMaxScale));
    if (here.reach > kSceneCoordinateLimit)
        fail("position", "with its parents' positions and scales the object lies beyond " + coordinateRange());

    if (const auto compsAt = j.find("components"); compsAt != j.end()) {
        const Json& comps = *compsAt;
        if (!comps.is_array()) fail("components", "expected an array");
        // The components' arrays made at their size before the components: side by side in
        // memory, as the walks of every step read them one after the other.
        o.reserveComponents(comps.size());
        for (const Json& c : comps) {
            // An entry that is no object is given end() as well, so one test covers it and a
            // missing "type".
            const auto typeAt = c.is_object() ? c.find("type") : c.end();
            if (typeAt == c.end() || !typeAt->is_string()) fail("components", "every component needs a \"type\"");
            const std::string& type = typeAt->get_ref<const std::string&>();
            // Set anew for each component before it is read, since reference() copies both into
            // every pending reference.
            ctx.owner_ = o.id();
            ctx.objectPath_ = path;
            // Behaviours are looked up first, so one would hide a component type of the same name.
            // Their fields are set here from the class's field table, whereas a component reads
            // its own description in load().
            if (const ClassInfo* info = world_.behaviours().find(type)) {
                std::unique_ptr<Behaviour> b = info->make();
                Behaviour* raw = b.get();
                for (auto it = c.begin(); it != c.end(); ++it) {
                    const std::string& k = it.key();
                    if (k == "type"sv || isComment(k)) continue;
                    // Named in errors only: a clone reads every field of its template again.
                    auto where = [&] { return type + "." + k; };
                    // Taken before the field table is asked, so a behaviour's own field of this
                    // name would not be reached.
                    if (k == "enabled"sv) {
                        if (!it.value().is_boolean()) fail(where(), "expected true or false");
                        raw->enabled_ = it.value().get<bool>();
                        continue;
                    }
                    const FieldInfo* f = info->field(k);
                    if (!f || !f->settable) fail(where(), "unknown field of " + type);
                    if (f->reference) {
                        const Json& v = it.value();
                        if (f->referenceList) {
                            if (!v.is_array()) fail(where(), "expected an array of object paths");
                            // All callbacks of the list share this vector. Each fills its slot and
                            // passes the whole list on, so for three paths setRefs() runs three
                            // times in resolve(), and only the last call has every id.
                            auto ids = std::make_shared<std::vector<ObjectId>>(v.size());
                            for (std::size_t i = 0; i < v.size(); ++i) {
                                try {
                                    ctx.reference(where(), v[i], [ids, i, f, raw](ObjectId id) {
                                        (*ids)[i] = id;
                                        f->setRefs(*raw, *ids);
                                    });
                                } catch (const FieldError& e) {
                                    fail(where(), e.what());
                                }
                            }
                            // Gives the field its full length at once, with empty ids. For an
                            // empty array this is the only call, as no callback is registered.
                            f->setRefs(*raw, *ids);
                        } else {
                            try {
                                ctx.reference(where(), v, [f, raw](ObjectId id) { f->setRefs(*raw, {id}); });
                            } catch (const FieldError& e) {
                                fail(where(), e.what());
                            }
                        }
                        continue;
                    }
                    try {
                        f->set(*raw, it.value());
                    } catch (const FieldTypeError& e) {
                        fail(where(), std::string(e.what()) + ", got " + jsonTypeName(it.value()));
                    }
                }
                // Moving the pointer does not move the behaviour, so the `raw` held by pending
                // references still points at it in resolve().
                world_.attachComponent(o, std::move(b));
            } else if (const Component* prepared = ctx.cloning_ ? preparedFor(*ctx.doc_, c) : nullptr) {
                // No load() runs for such a copy, so it adds no pending references to the context.
                world_.attachComponent(o, prepared->copyLoaded());  // as its description loads
            } else if (auto comp = world_.componentTypes().make(type)) {
                Component* raw = comp.get();
                // Done before load(), which may need the object, although the component is
                // attached only after loading.
                raw->setObject(o, world_);
                try {
                    raw->load(c, ctx);
                } catch (const FieldError& e) {
                    // A FieldError knows its field, giving a name such as "type.field"; the
                    // FieldTypeError below does not, so there only the component's type is named.
                    fail(type + "." + e.field, e.what());
                } catch (const FieldTypeError& e) {
                    fail(type, e.what());
                }
                // The first clone leaves a copy of each loaded component under its JSON node, and
                // later clones start from that. Where copyLoaded() gives null nothing is stored,
                // and the component is loaded from its description every time.
                if (ctx.cloning_)
                    if (std::unique_ptr<Component> loaded = raw->copyLoaded()) ctx.doc_->loaded.emplace(&c, std::move(loaded));
                world_.attachComponent(o, std::move(comp));
            } else {
                fail("components", "unknown component or behaviour '" + type + "'");
            }
        }
    }

    if (const auto kidsAt = j.find("children"); kidsAt != j.end()) {
        const Json& kids = *kidsAt;
        if (!kids.is_array()) fail("children", "expected an array");
        for (const Json& k : kids) {
            // `here` hands the accumulated scale and reach down. `o` is used again after this call
            // has created more objects, so newDetachedObject() must not move existing ones. The
            // child is linked only when complete: while its components load, it has no link to
            // this parent yet.
            ObjectId child = buildObject(ObjectDesc{desc.doc, &k}, path, ctx, made, here);
            GameObject* c = world_.get(child);
            c->parent_ = o.id();
            o.children_.push_back(child);
        }
    }
    return o.id();
}

// Waits for the whole tree because a path may name an object that comes later in the file.
// References are set in the order they were collected, and the first one not found stops the
// build.
void SceneBuilder::resolve(LoadContext& ctx,
                           const std::function<ObjectId(const GameObject& owner, const std::string&)>& lookup) {
    for (auto& r : ctx.refs_) {
        if (r.path.is_null()) {
            // Null is a valid "no object" and is passed on as an empty id, unlike a path that
            // finds nothing, which is an error.
            r.set(ObjectId{});
            continue;
        }
        const GameObject* owner = world_.get(r.owner);
        const std::string p = r.path.get<std::string>();
        ObjectId id = owner ? lookup(*owner, p) : ObjectId{};
        if (!id) throw SceneError(ctx.doc_->file, r.objectPath, r.field, "refers to a missing object '" + p + "'");
        r.set(id);
    }
}

namespace {
// "./a/b" is relative to the owner; anything else is looked up in `roots`.
ObjectId lookupFrom(const World& world, const std::vector<ObjectId>& roots, const GameObject& owner, const std::string& p) {
    // A relative path is searched below the owner only; if it finds nothing there, the roots are
    // not tried.
    if (p == ".") return owner.id();
    if (p.rfind("./", 0) == 0) {
        GameObject* c = owner.child(std::string_view(p).substr(2));
        return c ? c->id() : ObjectId{};
    }
    GameObject* o = findInTrees(world, roots, p);
    return o ? o->id() : ObjectId{};
}
}  // namespace

std::vector<ObjectId> SceneBuilder::buildScene(const std::shared_ptr<const SceneDocument>& doc) {
    std::vector<ObjectId> made, roots;
    LoadContext ctx;
    ctx.world_ = &world_;
    ctx.doc_ = doc.get();
    try {
        // A root has nothing above it, hence scale 1 and reach 0.
        for (const Json& o : doc->json["objects"]) roots.push_back(buildObject(ObjectDesc{doc, &o}, "", ctx, made, Placement{1, 0}));
        // Objects kept from earlier scenes can be referred to as well, after the new scene's own.
        std::vector<ObjectId> all = roots;
        // findInTrees() takes the first match, so a name present in both goes to the new scene's
        // object.
        for (ObjectId id : world_.roots())
            if (const GameObject* g = world_.get(id); g && g->persistent_) all.push_back(id);
        resolve(ctx, [&](const GameObject& owner, const std::string& p) { return lookupFrom(world_, all, owner, p); });
    } catch (...) {
        // Back to front, so children go before their parents. The flat list is needed because a
        // child whose build failed is not yet in its parent's children_ and could not be reached
        // from the roots.
        for (auto it = made.rbegin(); it != made.rend(); ++it) world_.destroyDetached(*it);
        throw;
    }
    return roots;
}

ObjectId SceneBuilder::buildClone(const GameObject& templ) {
    if (!templ.desc_) return {};
    std::vector<ObjectId> made;
    LoadContext ctx;
    ctx.world_ = &world_;
    ctx.doc_ = templ.desc_->doc.get();
    ctx.cloning_ = true;
    try {
        // Built from the description, so changes made to the template since it was loaded are not
        // copied. The limits start again at scale 1 and reach 0, as for a root, wherever the
        // template hangs.
        ObjectId root = buildObject(*templ.desc_, "", ctx, made, Placement{1, 0});
        GameObject* copy = world_.get(root);
        // A reference into the template's own tree points at the same place in the copy.
        auto lookup = [&](const GameObject& owner, const std::string& p) -> ObjectId {
            // The owner is already an object of the copy, so a relative path stays inside the copy
            // and needs no roots.
            if (p == "." || p.rfind("./", 0) == 0) return lookupFrom(world_, {}, owner, p);
            GameObject* target = world_.findByPath(p);
            if (!target) return {};
            std::vector<std::string> rel;
            // Walks up from the target, noting names, until it meets the template. For
            // frame/handle inside it, `rel` is [handle, frame], which is read backwards to go down
            // the copy. If the target is the template itself, `rel` is empty and the copy's root
            // is the answer.
            for (const GameObject* g = target; g; g = world_.get(g->parent())) {
                if (g == &templ) {
                    GameObject* mapped = copy;
                    // If the copy lacks a child of that name, as when it was added to the template
                    // later, the empty id makes resolve() throw.
                    for (auto it = rel.rbegin(); mapped && it != rel.rend(); ++it) mapped = mapped->child(*it);
                    return mapped ? mapped->id() : ObjectId{};
                }
                rel.push_back(g->name());
            }
            // The walk ended without meeting the template, so the target lies outside it and the
            // copy refers to that same object.
            return target->id();
        };
        resolve(ctx, lookup);
        return root;
    } catch (...) {
        // As in buildScene(), a clone that fails to build or resolve is taken apart before the
        // error goes on.
        for (auto it = made.rbegin(); it != made.rend(); ++it) world_.destroyDetached(*it);
        throw;
    }
}

}  // namespace eng
