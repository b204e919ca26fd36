#include "engine/ScriptRunner.h"

#include <charconv>
#include <sstream>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneDocument.h"
#include "engine/World.h"

namespace eng {

namespace {

long long parseCount(const std::vector<std::string>& a, const char* what) {
    if (a.size() != 1) throw ScriptError(std::string("expected ") + what);
    long long n = 0;
    const auto [p, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
    if (ec != std::errc() || p != a[0].data() + a[0].size() || n < 0) throw ScriptError(std::string("expected ") + what + ", got '" + a[0] + "'");
    return n;
}

Json parseJson(const std::string& s) {
    try {
        return Json::parse(s);
    } catch (const Json::exception&) {
        throw ScriptError("not a JSON value: " + s);
    }
}

Value toValue(const Json& j) {
    if (j.is_null()) return {};
    if (j.is_number_integer()) return Value{j.get<int>()};
    if (j.is_number()) return Value{j.get<float>()};
    if (j.is_string()) return Value{j.get<std::string>()};
    if (j.is_boolean()) return Value{j.get<bool>() ? 1 : 0};
    throw ScriptError("a message argument is a number or a string");
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, std::ostream& out, std::ostream& err) : world_(world), out_(out), err_(err) {
    addCommand("load", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("load needs a scene name");
        std::vector<SceneOverride> overrides;
        for (std::size_t i = 1; i < a.size(); ++i) {
            try {
                overrides.push_back(SceneOverride::parse(a[i]));
            } catch (const std::invalid_argument& e) {
                throw ScriptError(e.what());
            }
        }
        try {
            world_.loadSceneNow(a[0], overrides);
        } catch (const SceneError& e) {
            throw ScriptError(e.what());
        }
        advanceFrames(1);
    });
    addCommand("frames", [this](const std::vector<std::string>& a) { advanceFrames(parseCount(a, "a number of frames")); });
    addCommand("steps", [this](const std::vector<std::string>& a) { advanceSteps(parseCount(a, "a number of steps")); });
    addCommand("seconds", [this](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("expected a number of seconds");
        double s = 0;
        try {
            std::size_t used = 0;
            s = std::stod(a[0], &used);
            if (used != a[0].size() || s < 0) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw ScriptError("expected a number of seconds, got '" + a[0] + "'");
        }
        advanceSteps(stepsFor(s));
    });
    addCommand("get", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("get needs what to get");
        if (a[0] == "state") {
            println({{"scene", world_.sceneName()},
                     {"timeScale", world_.timeScale()},
                     {"frame", world_.frameCount()},
                     {"steps", world_.stepCount()},
                     {"gameTime", world_.gameTime()}});
            return;
        }
        if (a[0] == "camera") {
            // What the view shows, in world units: its centre (shake included) and full extent.
            const Camera& c = world_.camera();
            const Vec2 centre = c.viewCentre();
            println({{"x", centre.x},
                     {"y", centre.y},
                     {"size", c.halfHeight()},
                     {"width", 2.0f * c.halfWidth()},
                     {"height", 2.0f * c.halfHeight()}});
            return;
        }
        auto it = getters_.find(a[0]);
        if (it == getters_.end()) throw ScriptError("cannot get '" + a[0] + "'");
        println(it->second(std::vector<std::string>(a.begin() + 1, a.end())));
    });
    addCommand("set", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("set needs what to set");
        for (const auto& [prefix, setter] : setters_) {
            if (prefix.back() == '.' && a[0].rfind(prefix, 0) == 0 && a[0].size() > prefix.size()) {
                if (a.size() != 2) throw ScriptError("expected set " + prefix + "FIELD JSON");
                setter(a[0].substr(prefix.size()), parseJson(a[1]));
                return;
            }
            if (prefix.back() == ' ' && a[0] == prefix.substr(0, prefix.size() - 1)) {
                if (a.size() != 3) throw ScriptError("expected set " + prefix + "KEY JSON");
                setter(a[1], parseJson(a[2]));
                return;
            }
        }
        throw ScriptError("cannot set '" + a[0] + "'");
    });
    addCommand("objects", [this](const std::vector<std::string>& a) {
        std::string tag, name;
        bool byTag = false, byName = false;
        for (const auto& f : a) {
            if (f.rfind("tag=", 0) == 0) tag = f.substr(4), byTag = true;
            else if (f.rfind("name=", 0) == 0) name = f.substr(5), byName = true;
            else throw ScriptError("objects takes tag=T and name=N, got '" + f + "'");
        }
        Json list = Json::array();
        world_.forEach([&](GameObject& o) {
            if ((byTag && o.tag() != tag) || (byName && o.name() != name)) return;
            const Vec3 p = o.position();
            Json j{{"name", o.name()}, {"tag", o.tag()}, {"x", p.x}, {"y", p.y}};
            for (Behaviour* b : o.getAll<Behaviour>())
                if (const FieldInfo* f = b->classInfo().field("hp")) {
                    j["hp"] = f->get(*b, world_);
                    break;
                }
            list.push_back(std::move(j));
        });
        println(list);
    });
    addCommand("find", [this](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("find needs one object path");
        const GameObject* o = world_.findByPath(a[0]);
        println(o ? objectJson(world_, *o) : Json(nullptr));
    });
    addCommand("send", [this](const std::vector<std::string>& a) {
        if (a.size() < 2 || a.size() > 3) throw ScriptError("expected send PATH MESSAGE [ARG]");
        GameObject* o = world_.findByPath(a[0]);
        if (!o) throw ScriptError("no object '" + a[0] + "'");
        world_.send(o->id(), a[1], a.size() == 3 ? toValue(parseJson(a[2])) : Value{}, false);
    });
    addCommand("seed", [this](const std::vector<std::string>& a) {
        world_.random().seed(static_cast<std::uint32_t>(parseCount(a, "a seed")));
    });
    addCommand("quit", [this](const std::vector<std::string>&) { quit_ = true; });
}

void ScriptRunner::println(const Json& j) {
    out_ << j.dump() << '\n';
    out_.flush();
}

bool ScriptRunner::stopped() const { return quit_ || world_.quitRequested() || (stopCheck_ && stopCheck_()); }

void ScriptRunner::advanceFrames(long long n) {
    for (long long i = 0; i < n && !stopped(); ++i) world_.frame(kFrameSeconds);
}

void ScriptRunner::advanceSteps(long long n) {
    const long long target = world_.stepCount() + n;
    while (world_.stepCount() < target && !stopped()) {
        if (world_.timeScale() <= 0) throw ScriptError("the time scale is 0: game time does not advance");
        world_.frame(kFrameSeconds, static_cast<int>(std::min<long long>(target - world_.stepCount(), 1 << 20)));
    }
}

Json ScriptRunner::objectJson(const World& world, const GameObject& o) {
    const Vec3 p = o.position();
    Json j{{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeInHierarchy()}, {"x", p.x}, {"y", p.y}};
    Json behaviours = Json::object();
    Json components = Json::object();
    for (const auto& c : o.components()) {
        if (const auto* b = GameObject::as<Behaviour>(c.get())) {
            Json fields = Json::object();
            fields["enabled"] = b->enabled();
            for (const FieldInfo& f : b->classInfo().fields) fields[f.name] = f.get(*b, world);
            behaviours[std::string(b->typeName())] = std::move(fields);
        } else {
            Json info = c->inspect();
            if (info.is_object() && info.contains("text") && !j.contains("text")) j["text"] = info["text"];
            components[std::string(c->typeName())] = info.is_null() ? Json::object() : info;
        }
    }
    j["behaviours"] = std::move(behaviours);
    j["components"] = std::move(components);
    Json kids = Json::array();
    for (ObjectId id : o.children())
        if (const GameObject* k = world.get(id)) kids.push_back(k->name());
    j["children"] = std::move(kids);
    return j;
}

std::vector<std::string> ScriptRunner::split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    bool inString = false, escaped = false, have = false;
    for (char ch : line) {
        if (inString) {
            cur += ch;
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if ((ch == ' ' || ch == '\t' || ch == '\r') && depth == 0) {
            if (have) out.push_back(std::move(cur));
            cur.clear();
            have = false;
            continue;
        }
        have = true;
        cur += ch;
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') ++depth;
        else if ((ch == ']' || ch == '}') && depth > 0) --depth;
    }
    if (have) out.push_back(std::move(cur));
    return out;
}

void ScriptRunner::runLine(const std::string& line) {
    const std::vector<std::string> words = split(line);
    if (words.empty() || words[0][0] == '#') return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScriptError("unknown command '" + words[0] + "'");
    it->second(std::vector<std::string>(words.begin() + 1, words.end()));
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (!stopped() && std::getline(in, line)) {
        ++number;
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            err_ << "line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace eng
