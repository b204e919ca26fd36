// Scene files from outside: numbers beyond what their field holds, physics values the physics
// cannot take, files that are not files, and sizes, depths and include counts beyond the limits all
// stop the load with one SceneError naming the file, the object and the field; nothing wraps,
// nothing aborts, the running scene stays. Each case was an abort, a wrap or an exhaustion before.

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/EngineFixture.h"
#include "engine/JsonFile.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneDocument.h"

using namespace fixture;

namespace {

namespace fs = std::filesystem;

// A behaviour with the field types whose conversions narrow: an int, a list of ints, a float.
class Tally : public eng::Behaviour {
public:
    int count = 0;
    std::vector<int> counts;
    float rate = 0;
    static void describe(eng::ClassBuilder<Tally>& c) {
        // These strings are the keys the scenes below use, and the errors are expected to repeat
        // them behind the type, as in "Tally.count".
        c.field("count", &Tally::count);
        c.field("counts", &Tally::counts);
        c.field("rate", &Tally::rate);
    }
};

// Puts nothing between the copies. Callers that build a list keep the comma inside s and add a
// last item of their own, since JSON allows no trailing comma.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An object nested `levels` deep through "children".
std::string nestedObjects(int levels) {
    // Each level opens an object and an array, so it costs two levels of JSON for one of objects.
    // nestedObjects(60) is 61 objects deep and 121 JSON levels deep, still under the file limit of
    // 128.
    return repeat(R"({"name": "n", "children": [)", levels) + R"({"name": "leaf"})" + repeat("]}", levels);
}

// An empty list still gives a valid scene of 15 characters. The "too large" row adds kMaxBytes
// spaces to it, so size is the only thing wrong with that file.
std::string objects(const std::string& list) { return R"({"objects": [)" + list + "]}"; }

// The fields land right behind the type, so they must be empty or begin with a comma.
std::string withBody(const std::string& fields) {
    return objects(R"({"name": "b", "components": [{"type": "Body")" + fields + "}]}");
}

class SceneLimitsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to happen before any load; without it the Tally rows would fail as an unknown
        // behaviour and never reach the range checks.
        reg.add<Tally>("Tally");
    }
    void write(const std::string& name, const std::string& text) const { limits.write(name, text); }

    gbtest::ScratchDir limits{"scene-limits"};
    // Built from limits, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::string dir = limits.slash();
};

TEST_F(SceneLimitsTest, BadValuesAndLimitsStopTheLoadWithOneMessage) {
    struct Case {
        const char* what;
        std::string scene;                          // Bad.json; "@path" loads that path instead
        std::map<std::string, std::string> others;  // more files beside it
        std::vector<std::string> overrides;
        // Rows about includes and object nesting expect the bare name, such as "again" or "x",
        // even for a child; the scale and position rows expect the path, "a/b".
        const char* object;
        const char* field;
        const char* reason;
    };
    const std::string part = R"({"name": "p"})";
    // Worked numbers: 4294967296 is 2^32 and would wrap to 0 in a 32-bit int, 18446744073709551615
    // would become -1. Scales of 100 and 100 pass alone but multiply to 10000. Positions give
    // 90000 + 2 * 6000 = 102000, over 100000 although the two lie on different axes, so the row
    // expects sizes to be summed whatever their direction. Ten levels around the 61 of Deep.json
    // make 71 objects, over 64. The reasons spell out limits such as 1000 and 20000, so changing a
    // constant means changing its text here.
    const Case cases[] = {
        // Numbers narrowed to the field's type.
        {"int beyond int", objects(R"({"name": "t", "components": [{"type": "Tally", "count": 4294967296}]})"), {}, {},
         "t", "Tally.count", "whole number from -2147483648 to 2147483647"},
        {"int list entry beyond int", objects(R"({"name": "t", "components": [{"type": "Tally", "counts": [5, 4294967296]}]})"),
         {}, {}, "t", "Tally.counts", "from -2147483648"},
        {"whole float beyond int", objects(R"({"name": "t", "components": [{"type": "Tally", "count": -1e300}]})"), {}, {},
         "t", "Tally.count", "from -2147483648"},
        {"unsigned beyond int", objects(R"({"name": "t", "components": [{"type": "Tally", "count": 18446744073709551615}]})"),
         {}, {}, "t", "Tally.count", "from -2147483648"},
        {"float beyond float", objects(R"({"name": "t", "components": [{"type": "Tally", "rate": 1e39}]})"), {}, {}, "t",
         "Tally.rate", "within the range of a float"},
        {"number beyond double", R"({"gravity": [0, 1e400], "objects": []})", {}, {}, "", "", "not valid JSON"},
        // Places and physics values the physics cannot take.
        {"gravity too strong", R"({"gravity": [0, 1e30], "objects": []})", {}, {}, "", "gravity", "within -100000 to 100000"},
        {"position too far", objects(R"({"name": "far", "position": [0, 3e38]})"), {}, {}, "far", "position",
         "within -100000 to 100000"},
        {"scale too large", objects(R"({"name": "big", "scale": 1e6})"), {}, {}, "big", "scale", "scale factor within"},
        {"scales multiplied", objects(R"({"name": "a", "scale": 100, "children": [{"name": "b", "scale": [1, 100]}]})"), {}, {},
         "a/b", "scale", "with its parents' scales"},
        {"positions summed", objects(R"({"name": "a", "position": [90000, 0], "scale": 2, "children": [{"name": "b", "position": [0, 6000]}]})"),
         {}, {}, "a/b", "position", "with its parents' positions"},
        {"negative angular damping", withBody(R"(, "angularDamping": -1)"), {}, {}, "b", "Body.angularDamping", "from 0 to 1000"},
        {"negative linear damping", withBody(R"(, "linearDamping": -0.5)"), {}, {}, "b", "Body.linearDamping", "from 0 to 1000"},
        {"damping by override", withBody(""), {}, {"b:Body.angularDamping=-1"}, "b", "Body.angularDamping", "from 0 to 1000"},
        {"gravity scale beyond", withBody(R"(, "gravityScale": 1e20)"), {}, {}, "b", "Body.gravityScale", "from -1000 to 1000"},
        {"box without area", objects(R"({"name": "c", "components": [{"type": "Collider", "size": [0, 1]}]})"), {}, {}, "c",
         "Collider.size", "each above 0"},
        {"negative radius", objects(R"({"name": "c", "components": [{"type": "Collider", "shape": "circle", "radius": -1}]})"),
         {}, {}, "c", "Collider.radius", "above 0"},
        {"negative density", objects(R"({"name": "c", "components": [{"type": "Collider", "density": -2}]})"), {}, {}, "c",
         "Collider.density", "from 0 to 10000"},
        {"offset too far", objects(R"({"name": "c", "components": [{"type": "Collider", "offset": [1e9, 0]}]})"), {}, {}, "c",
         "Collider.offset", "each from -100000"},
        // Names and includes that are not strings (the JSON library's type errors escaped before).
        {"include a list", objects(R"({"name": "i", "include": ["Part.json"]})"), {}, {}, "i", "include", "expected a file path"},
        {"name a number with an include", objects(R"({"name": 5, "include": "Part.json"})"), {{"Part.json", part}}, {}, "", "name",
         "needs a name"},
        {"type a number, override by type", objects(R"({"name": "o", "components": [{"type": 3}]})"), {}, {"o:Body.bullet=true"},
         "o", "bullet", "names no component 'Body'"},
        // Files that are not files, too large, too deep, too many.
        {"a device", "@/dev/zero", {}, {}, "", "", "not a regular file"},
        {"a folder", "@" + std::string("/"), {}, {}, "", "", "not a regular file"},
        {"a device included", objects(R"({"name": "z", "include": "/dev/zero"})"), {}, {}, "", "", "not a regular file"},
        {"too large", objects("") + std::string(eng::JsonFile::kMaxBytes, ' '), {}, {}, "", "", "larger than 4194304 bytes"},
        {"nested too deep", objects(R"({"name": "d", "position": )" + repeat("[", 5000) + repeat("]", 5000) + "}"), {}, {}, "", "",
         "nest deeper than 128 levels"},
        // One file cannot nest objects that deep within its depth limit; an include can.
        {"objects nested too deep", objects(nestedObjects(10).replace(nestedObjects(10).find(R"({"name": "leaf"})"), 16,
                                                                        R"({"name": "i", "include": "Deep.json"})")),
         {{"Deep.json", nestedObjects(60)}}, {}, "n", "children", "objects nest deeper than 64"},
        {"part includes itself", objects(R"({"name": "me", "include": "Loop.json"})"),
         {{"Loop.json", R"({"name": "loop", "children": [{"name": "again", "include": "Loop.json"}]})"}}, {}, "again", "include",
         "includes nest too deep"},
        {"too many includes", objects(repeat(R"({"name": "p", "include": "Part.json"},)", eng::SceneBuilder::kMaxIncludes) +
                                      R"({"name": "last", "include": "Part.json"})"),
         {{"Part.json", part}}, {}, "last", "include", "includes more than 1000 files"},
        {"includes multiplying", objects(R"({"name": "top", "include": "M1.json"})"),
         [] {
             std::map<std::string, std::string> files;
             // Eight small files, each including the next nine times: millions of objects.
             for (int i = 1; i < 8; ++i)
                 files["M" + std::to_string(i) + ".json"] =
                     R"({"name": "m", "children": [)" +
                     repeat(R"({"name": "x", "include": "M)" + std::to_string(i + 1) + R"(.json"},)", 9) + R"({"name": "y"}]})";
             // M8 includes nothing and ends the chain. Followed to the end, the files would ask
             // for 9^7 = 4782969 copies of it, yet none holds more than nine includes, so only a
             // count kept over the whole load can stop them.
             files["M8.json"] = R"({"name": "m"})";
             return files;
         }(),
         {}, "x", "include", "includes more than 1000 files"},
        {"too many objects", objects(repeat(R"({"name": "o"},)", eng::SceneBuilder::kMaxObjects) + R"({"name": "last"})"), {}, {},
         "last", "", "more than 20000 objects"},
    };
    world->loadSceneNow("Lifecycle");
    frame();
    const auto before = world->findWithTag("Untagged").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows with "@" write no Bad.json and load the path as it stands. Reading /dev/zero never
        // reaches an end, so a loader that read first and checked the kind of file later would not
        // come back. front() needs a scene that is not empty, which holds for each row.
        const bool atPath = c.scene.front() == '@';
        if (!atPath) write("Bad.json", c.scene);
        // Files of earlier rows stay in the folder, so a row should list every file it includes
        // and not lean on the order of the table.
        for (const auto& [name, text] : c.others) write(name, text);
        std::vector<eng::SceneOverride> ov;
        // Parsed outside the try: an override with bad syntax would throw invalid_argument and end
        // the test, so rows may only use ones that fail at the load.
        for (const auto& o : c.overrides) ov.push_back(eng::SceneOverride::parse(o));
        try {
            world->loadSceneNow(atPath ? c.scene.substr(1) : dir + "Bad.json", ov);
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            const std::string m = e.what();
            EXPECT_EQ(e.object, c.object) << m;
            EXPECT_EQ(e.field, c.field) << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << m;
            // One message also means one line, even where the cause is a JSON syntax error.
            EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
        EXPECT_EQ(world->findWithTag("Untagged").size(), before);
        EXPECT_EQ(world->sceneName(), "Lifecycle");
    }
}

TEST_F(SceneLimitsTest, ValuesAtTheLimitsAndOddKeysStillLoad) {
    // The edges of every range are in; "_file" of any type is a comment to the loader.
    write("Edge.json", objects(R"({"name": "e", "_file": 3, "position": [100000, 0], "scale": -1000,
        "children": [{"name": "k"}], "components": [
        {"type": "Tally", "count": 2147483647, "counts": [-2147483648, 3.0], "rate": 3.4e38},
        {"type": "Body", "angularDamping": 0, "linearDamping": 1000, "gravityScale": -1000},
        {"type": "Collider", "size": [0.001, 100000], "density": 0, "friction": 100, "restitution": 0}]})"));
    world->loadSceneNow(dir + "Edge.json");
    const Tally& t = beh<Tally>("e");
    EXPECT_EQ(t.count, 2147483647);
    // The literal 2147483648 does not fit an int, so this is a wider constant negated; the braces
    // accept it because the result fits. The 3.0 in the file counts as a whole number and arrives
    // as 3.
    EXPECT_EQ(t.counts, (std::vector<int>{-2147483648, 3}));
    EXPECT_FLOAT_EQ(t.rate, 3.4e38f);
    // k gives no position or scale of its own, so combined with its parent it sits right on both
    // limits and must still pass the checks that count the parents in.
    EXPECT_TRUE(world->findByPath("e/k"));
}

// The brackets are balanced and valid JSON, so depth alone decides: 200 levels are refused and 100
// accepted. Only parse runs, so neither an object "a" nor a type "B" has to exist.
TEST(SceneOverrideLimits, AValueNestedTooDeepIsABadOverride) {
    EXPECT_THROW(eng::SceneOverride::parse("a:B.c=" + repeat("[", 200) + repeat("]", 200)), std::invalid_argument);
    EXPECT_NO_THROW(eng::SceneOverride::parse("a:B.c=" + repeat("[", 100) + repeat("]", 100)));
}

}  // namespace
