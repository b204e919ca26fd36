/*
 * Obeys a script line by line against a World. run reads a line within the byte limit, runLine
 * splits it and looks its first word up in commands_, and the handler checks the remaining words
 * and acts or prints JSON. A ScriptError thrown on the way is caught in run, which adds the line
 * number and returns 2; other exceptions pass through, so handlers convert the ones they expect.
 * Frames go through runFrame, where a frame runner can take the world's place, and stopped() is
 * asked between frames and between lines.
 */
#include "engine/ScriptRunner.h"

#include "engine/UiText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InputText.h"
#include "engine/Random.h"
#include "engine/SceneDocument.h"
#include "engine/UiText.h"
#include "engine/World.h"

namespace eng {

namespace {

std::string quote(const std::string& s) { return InputText::quoted(s); }

// A whole number of frames, steps or the like: plain decimal digits, 0 up to `most`.
long long parseCount(const std::vector<std::string>& a, const char* what, long long most) {
    if (a.size() != 1) throw ScriptError(std::string("expected ") + what + (a.empty() ? "" : ", and nothing more"));
    long long n = 0;
    const auto [p, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
    // from_chars stops at the first character it cannot use, so p must have reached the end: "10x"
    // reads 10 and is refused. A number too big for long long comes back as an error in ec.
    if (ec != std::errc() || p != a[0].data() + a[0].size() || n < 0 || n > most)
        throw ScriptError(std::string("expected ") + what + " from 0 to " + std::to_string(most) + ", got " + quote(a[0]));
    return n;
}

// A whole number from 0 to 2^64 - 1.
std::uint64_t parseSeed(const std::vector<std::string>& a) {
    if (a.size() != 1) throw ScriptError("expected a seed (a whole number)");
    std::uint64_t n = 0;
    const auto [p, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), n);
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
    // to 2^64 - 1.
    if (ec != std::errc() || p != a[0].data() + a[0].size())
        throw ScriptError("expected a seed from 0 to 18446744073709551615, got " + quote(a[0]));
    return n;
}

// The JSON nesting of `s` (brackets outside strings), stopping once beyond `most`.
int nestingDepth(const std::string& s, int most) {
    // The text has not been parsed yet and may be malformed, so a stray closing bracket never
    // takes the depth below 0. "[[1],[2]]" gives 2; with `most` at 1 the loop ends at the second
    // bracket, and the 2 is already enough for parseJson to refuse it.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : s) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > most) break;
        } else if ((ch == ']' || ch == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The JSON type decides the kind of argument: 2 becomes an int, 2.0 a float, true the int 1, and
// null an empty Value. Arrays and objects are refused.
Value toValue(const Json& j) {
    if (j.is_null()) return {};
    if (j.is_number_integer()) {
        // Messages take an int: a wider whole number would wrap.
        const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                                 : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
        if (!fits) throw ScriptError("a whole-number message argument is from " + std::to_string(INT_MIN) + " to " +
                                     std::to_string(INT_MAX) + ", got " + j.dump());
        return Value{j.get<int>()};
    }
    if (j.is_number()) {
        const double d = j.get<double>();
        // Compared as a double, before the cast: 1e39 is finite here but lies outside the range of
        // float.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            throw ScriptError("a message argument is a finite number within float range, got " + quote(j.dump()));
        return Value{static_cast<float>(d)};
    }
    if (j.is_string()) return Value{j.get<std::string>()};
    if (j.is_boolean()) return Value{j.get<bool>() ? 1 : 0};
    throw ScriptError("a message argument is a number or a string");
}

// Whether a handler taking `want` takes an argument of kind `have` (Messenger's conversions).
bool takes(ArgKind want, ArgKind have) {
    return want == ArgKind::none || want == have || (want == ArgKind::integer && have == ArgKind::real) ||
           (want == ArgKind::real && have == ArgKind::integer);
}

// The message must be one some behaviour of the object handles, with an argument it takes, so a
// misspelt name or a wrong argument stops the script instead of passing unheard. Whether the
// object is active is left to the delivery, as in play.
void checkMessage(const GameObject& o, const std::string& message, const Value& arg) {
    // Remembers that a behaviour knows the message but not with this argument, which separates the
    // two errors below. One behaviour that takes the argument is enough, even if another on the
    // object does not.
    const ClassInfo* declaring = nullptr;
    for (const auto& c : o.components()) {
        const auto* b = GameObject::as<Behaviour>(c.get());
        if (!b) continue;
        const MessageInfo* m = b->classInfo().message(message);
        if (!m) continue;
        if (takes(m->arg, kindOf(arg))) return;
        declaring = &b->classInfo();
    }
    if (declaring)
        throw ScriptError("message " + quote(message) + " of " + declaring->name + " on " + quote(o.name()) + " takes " +
                          argKindName(declaring->message(message)->arg) + ", got " + argKindName(kindOf(arg)));
    throw ScriptError("no behaviour on " + quote(o.name()) + " takes the message " + quote(message));
}

// `words` is how many words are allowed, so a[words] is the first one too many. `get state` passes
// 1 because its a[0] is "state" itself.
void noMoreWords(const std::vector<std::string>& a, const std::string& usage, std::size_t words = 0) {
    if (a.size() > words) throw ScriptError(usage + " takes no more words, got " + quote(a[words]));
}

}  // namespace

// The commands capture `this`, so they act on this very object and a copy of the runner would
// still drive the original. addCommand with one of these names replaces the command.
ScriptRunner::ScriptRunner(World& world, std::ostream& out, std::ostream& err) : world_(world), out_(out), err_(err) {
    addCommand("load", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("load needs a scene name");
        std::vector<SceneOverride> overrides;
        for (std::size_t i = 1; i < a.size(); ++i) {
            try {
                // All overrides are parsed before the observer or the world hears of the load, so
                // a malformed one leaves the running scene as it was.
                overrides.push_back(SceneOverride::parse(a[i]));
            } catch (const std::invalid_argument& e) {
                throw ScriptError(e.what());
            }
        }
        // Called before the scene is read, so the observer is also told of a load that then fails.
        if (loadObserver_) loadObserver_(a);
        try {
            world_.loadSceneNow(a[0], overrides);
        } catch (const SceneError& e) {
            throw ScriptError(e.what());
        }
        // A load includes one frame unless the run is already stopped: `load` followed by `frames
        // 60` runs 61 frames.
        advanceFrames(1);
    });
    addCommand("frames", [this](const std::vector<std::string>& a) {
        advanceFrames(parseCount(a, "a number of frames", limits_.frames));
    });
    addCommand("steps", [this](const std::vector<std::string>& a) {
        advanceSteps(parseCount(a, "a number of steps", limits_.steps));
    });
    // Game seconds: a plain decimal number (no sign, no hex, no inf or nan), 0 up to the limit.
    addCommand("seconds", [this](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError(std::string("expected a number of seconds") + (a.empty() ? "" : ", and nothing more"));
        double s = 0;
        const auto [p, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), s);
        // from_chars reads "inf" and "nan" as numbers, hence isfinite. A NaN would slip past both
        // range checks, as comparisons with it are false.
        if (ec != std::errc() || p != a[0].data() + a[0].size() || !std::isfinite(s) || s < 0 || s > limits_.seconds) {
            // A stream writes the default limit as 86400, where std::to_string would give
            // 86400.000000.
            std::ostringstream most;
            most << limits_.seconds;
            throw ScriptError("expected a number of seconds from 0 to " + most.str() + ", got " + quote(a[0]));
        }
        advanceSteps(stepsFor(s));
    });
    addCommand("get", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("get needs what to get");
        if (a[0] == "state") {
            noMoreWords(a, "get state", 1);
            println({{"scene", world_.sceneName()},
                     {"timeScale", world_.timeScale()},
                     {"frame", world_.frameCount()},
                     {"steps", world_.stepCount()},
                     {"gameTime", world_.gameTime()}});
            return;
        }
        if (a[0] == "camera") {
            // What the view shows, in world units: its centre (shake included) and full extent.
            noMoreWords(a, "get camera", 1);
            const Camera& c = world_.camera();
            const Vec2 centre = c.viewCentre();
            println({{"x", centre.x},
                     {"y", centre.y},
                     {"size", c.halfHeight()},
                     {"width", 2.0f * c.halfWidth()},
                     {"height", 2.0f * c.halfHeight()}});
            return;
        }
        // "state" and "camera" are answered above, so a getter added under either name is not
        // reached. A getter receives only the words after its own name.
        auto it = getters_.find(a[0]);
        if (it == getters_.end()) throw ScriptError("cannot get " + quote(a[0]));
        println(it->second(std::vector<std::string>(a.begin() + 1, a.end())));
    });
    addCommand("set", [this](const std::vector<std::string>& a) {
        if (a.empty()) throw ScriptError("set needs what to set");
        // The last character of a prefix chooses the form. With "a." the line `set a.b 1` calls
        // the setter with key "b"; with "a " the line is `set a b 1`. Prefixes are tried in the
        // map's sorted order and the first match wins, so "a." takes "a.b.c" before "a.b." is
        // tried. A prefix must not be empty, since back() needs a character.
        for (const auto& [prefix, setter] : setters_) {
            if (prefix.back() == '.' && a[0].rfind(prefix, 0) == 0 && a[0].size() > prefix.size()) {
                if (a.size() != 2) throw ScriptError("expected set " + prefix + "FIELD JSON");
                setter(a[0].substr(prefix.size()), parseJson(a[1], limits_.jsonDepth));
                return;
            }
            if (prefix.back() == ' ' && a[0] == prefix.substr(0, prefix.size() - 1)) {
                if (a.size() != 3) throw ScriptError("expected set " + prefix + "KEY JSON");
                setter(a[1], parseJson(a[2], limits_.jsonDepth));
                return;
            }
        }
        throw ScriptError("cannot set " + quote(a[0]));
    });
    addCommand("objects", [this](const std::vector<std::string>& a) {
        std::string tag, name;
        // Separate flags, because "tag=" with nothing after it is a filter too: it keeps the
        // objects whose tag is empty. When both filters are given an object must pass both, and a
        // repeated filter overrides the earlier one.
        bool byTag = false, byName = false;
        for (const auto& f : a) {
            if (f.rfind("tag=", 0) == 0) tag = f.substr(4), byTag = true;
            else if (f.rfind("name=", 0) == 0) name = f.substr(5), byName = true;
            else throw ScriptError("objects takes tag=T and name=N, got " + quote(f));
        }
        Json list = Json::array();
        world_.forEach([&](GameObject& o) {
            if ((byTag && o.tag() != tag) || (byName && o.name() != name)) return;
            const Vec3 p = o.position();
            Json j{{"name", o.name()}, {"tag", o.tag()}, {"x", p.x}, {"y", p.y}};
            // The first behaviour with a field "hp" supplies the value; an object without one has
            // no "hp" key.
            for (Behaviour* b : o.getAll<Behaviour>())
                if (const FieldInfo* f = b->classInfo().field("hp")) {
                    j["hp"] = f->get(*b, world_);
                    break;
                }
            list.push_back(std::move(j));
        });
        println(list);
    });
    addCommand("labels", [this](const std::vector<std::string>& a) {
        noMoreWords(a, "labels");
        // Every label on screen, with what the last draw made of it.
        Json list = Json::array();
        world_.forEach([&](GameObject& o) {
            const UiText* t = o.get<UiText>();
            if (!t || !t->enabled || t->text.empty()) return;
            Json j{{"path", o.path()}, {"text", t->text}};
            // "drawn" is left out while the size is not above 0, so a reader must allow for its
            // absence.
            if (t->drawn.size > 0) j["drawn"] = {{"size", t->drawn.size}, {"lines", t->drawn.lines}, {"fits", t->drawn.fits}};
            list.push_back(std::move(j));
        });
        println(list);
    });
    addCommand("find", [this](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("find needs one object path");
        // A missing object is an answer here, printed as null, so a script can ask whether
        // something exists. `send` treats the same case as an error.
        const GameObject* o = world_.findByPath(a[0]);
        println(o ? objectJson(world_, *o) : Json(nullptr));
    });
    addCommand("send", [this](const std::vector<std::string>& a) {
        if (a.size() < 2 || a.size() > 3) throw ScriptError("expected send PATH MESSAGE [ARG]");
        GameObject* o = world_.findByPath(a[0]);
        if (!o) throw ScriptError("no object " + quote(a[0]));
        const Value arg = a.size() == 3 ? toValue(parseJson(a[2], limits_.jsonDepth)) : Value{};
        checkMessage(*o, a[1], arg);
        world_.send(o->id(), a[1], arg, false);
    });
    addCommand("seed", [this](const std::vector<std::string>& a) {
        world_.random().seedWide(parseSeed(a));
    });
    addCommand("quit", [this](const std::vector<std::string>& a) {
        noMoreWords(a, "quit");
        // Only sets the flag; run sees it through stopped() before it reads another line.
        quit_ = true;
    });
}

void ScriptRunner::println(const Json& j) {
    // dump() without an indent escapes line breaks inside strings, which keeps each answer on one
    // line. The flush lets a program at the other end of a pipe read the answer before sending its
    // next command.
    out_ << j.dump() << '\n';
    out_.flush();
}

bool ScriptRunner::stopped() const { return quit_ || world_.quitRequested() || (stopCheck_ && stopCheck_()); }

void ScriptRunner::advanceFrames(long long n) {
    for (long long i = 0; i < n && !stopped(); ++i) runFrame(kFrameSeconds);
}

void ScriptRunner::runFrame(double realSeconds, int stepLimit) {
    // A frame runner replaces World::frame completely, so it has to advance the world itself:
    // advanceSteps loops until the step count has moved far enough.
    if (frameRunner_) frameRunner_(realSeconds, stepLimit);
    else world_.frame(realSeconds, stepLimit);
}

void ScriptRunner::advanceSteps(long long n) {
    // The goal is an absolute step count, because frames and steps do not match one to one: at
    // time scale 1 a frame brings 1/60 s and a step takes 0.02 s, so 5 steps need about 6 frames.
    const long long target = world_.stepCount() + n;
    while (world_.stepCount() < target && !stopped()) {
        // Checked before each frame, as the game may set the scale to 0 on the way; the count
        // would then stand still and the loop would not end.
        if (world_.timeScale() <= 0) throw ScriptError("the time scale is 0: game time does not advance");
        // The steps still owed become the frame's limit. The cap of 1 << 20 keeps the cast within
        // int however high the limits are set; a larger remainder is left to later rounds.
        runFrame(kFrameSeconds, static_cast<int>(std::min<long long>(target - world_.stepCount(), 1 << 20)));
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
            // The fields are read through the class description, so a field listed there shows up
            // without a change here. The result is keyed by type name, and of two behaviours of
            // one type the later is shown.
            for (const FieldInfo& f : b->classInfo().fields) fields[f.name] = f.get(*b, world);
            behaviours[std::string(b->typeName())] = std::move(fields);
        } else {
            Json info = c->inspect();
            // The first component that reports a "text" also puts it at the top level, where it
            // can be read without knowing the component's type.
            if (info.is_object() && info.contains("text") && !j.contains("text")) j["text"] = info["text"];
            // A component with nothing to report appears as {}, so its presence still shows.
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
    // Quotes and brackets stay in the words, ready for parseJson: `set a.b {"x": 1}` gives three
    // words, the last being {"x": 1}, because its blank lies at depth 1. An unclosed quote or
    // bracket draws the rest of the line into one word, which is left to the command to judge.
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
        // '\r' counts as a blank, so a script with CRLF line ends leaves no stray character on its
        // last word.
        if ((ch == ' ' || ch == '\t' || ch == '\r') && depth == 0) {
            if (have) out.push_back(std::move(cur));
            cur.clear();
            have = false;
            continue;
        }
        // Set only together with an added character, so no word is ever empty; runLine relies on
        // that when it looks at words[0][0].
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
    // '#' starts a comment only at the beginning of the first word; further along it is part of an
    // ordinary word.
    if (words.empty() || words[0][0] == '#') return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScriptError("unknown command " + quote(words[0]));
    it->second(std::vector<std::string>(words.begin() + 1, words.end()));
}

Json ScriptRunner::parseJson(const std::string& s, int maxDepth) {
    // Measured before Json::parse, so a value nested too deeply never reaches the parser.
    if (nestingDepth(s, maxDepth) > maxDepth)
        throw ScriptError("a JSON value nests at most " + std::to_string(maxDepth) + " deep: " + quote(s));
    try {
        return Json::parse(s);
    } catch (const Json::exception&) {
        throw ScriptError("not a JSON value: " + InputText::shown(s));
    }
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        err_ << InputText::line("line " + std::to_string(number) + ": " + why) << '\n';
        return 2;
    };
    while (!stopped()) {
        // One line, read no further than the limit: a line without end cannot fill the memory.
        line.clear();
        bool more = false, tooLong = false;
        // `more` tells a blank line from the end of the input: a blank line has at least its '\n'.
        // A last line without '\n' is still run.
        for (int ch; (ch = in.get()) != std::char_traits<char>::eof();) {
            more = true;
            if (ch == '\n') break;
            // Tested after the '\n', so a line of exactly the limit passes. With a limit of 4,
            // "quit" is run and "quits" is refused at its fifth character.
            if (line.size() == limits_.lineBytes) {
                tooLong = true;
                break;
            }
            line += static_cast<char>(ch);
        }
        if (!more) break;
        // Blank lines and comments are counted too, so the number in an error is the line's place
        // in the script.
        ++number;
        if (tooLong) return fail("a script line is at most " + std::to_string(limits_.lineBytes) + " bytes long");
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            return fail(e.what());
        }
    }
    // Reached at the end of the input and after a stop alike; both count as success.
    return 0;
}

}  // namespace eng
