// Scene files: every kind of error gives one message naming file, object and field, and leaves the
// running scene as it was; overrides change the description before it is built.
#include "engine/EngineFixture.h"
#include "engine/SceneDocument.h"

using namespace fixture;

// Each row is loaded through loadJson while Lifecycle is the running scene. The object and field
// of the SceneError must match exactly, but the reason is only searched for in the message, so the
// wording around it may change while the path of the object may not.
TEST_F(EngineTest, BadSceneFilesStopTheLoadWithOneMessage) {
    struct Case {
        const char* what;
        const char* json;
        const char* object;  // expected in the message ("" when the error is file-wide)
        // A component's field is expected as Type.key and a key of the object itself bare; an
        // unknown component type is reported under "components".
        const char* field;
        const char* reason;
    };
    // Nested objects are expected by path: b inside a is "a/b". The object without a name has
    // nothing to give, so its row expects an empty object and the field "name".
    const Case cases[] = {
        {"bad JSON", R"({"objects": [ {"name": "a", }]})", "", "", "not valid JSON"},
        {"no objects", R"({"things": []})", "", "things", "unknown top-level field"},
        {"unknown behaviour", R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "a/b", "components", "unknown component or behaviour 'Nope'"},
        {"unknown behaviour field", R"({"objects": [{"name": "a", "components": [{"type": "Waiter", "secs": 1}]}]})", "a",
         "Waiter.secs", "unknown field"},
        {"state is not settable", R"({"objects": [{"name": "a", "components": [{"type": "Waiter", "loops": 1}]}]})", "a",
         "Waiter.loops", "unknown field"},
        {"wrong type", R"({"objects": [{"name": "a", "components": [{"type": "Waiter", "seconds": "soon"}]}]})", "a",
         "Waiter.seconds", "expected a number, got string"},
        {"missing reference", R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "target": "a/ghost"}]}]})", "a",
         "Recorder.target", "missing object 'a/ghost'"},
        {"unknown component field", R"({"objects": [{"name": "a", "components": [{"type": "Collider", "sise": [1, 1]}]}]})", "a",
         "Collider.sise", "unknown field"},
        {"bad component value", R"({"objects": [{"name": "a", "components": [{"type": "Collider", "shape": "star"}]}]})", "a",
         "Collider.shape", "expected \"box\" or \"circle\""},
        {"unknown object key", R"({"objects": [{"name": "a", "postion": [1, 2]}]})", "a", "postion", "unknown field"},
        {"object without a name", R"({"objects": [{"tag": "x"}]})", "", "name", "needs a name"},
        {"enabled not a bool", R"({"objects": [{"name": "a", "components": [{"type": "Waiter", "enabled": 1}]}]})", "a",
         "Waiter.enabled", "true or false"},
    };
    // The baseline is counted after one frame, so whatever the first frame changes is already in
    // it and cannot be blamed on a failed load.
    world->loadSceneNow("Lifecycle");
    frame();
    const auto before = world->findWithTag("Untagged").size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            loadJson(c.json, "Bad");
            // Records the failure and goes on, so a row that loads by mistake still reaches the
            // scene checks below. Any exception other than SceneError leaves the loop and ends the
            // test.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("Bad.json"), std::string::npos) << m;  // the file it names
            EXPECT_EQ(e.object, c.object) << m;
            EXPECT_EQ(e.field, c.field) << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << m;
        }
        // Nothing of the bad file was half loaded, the old scene runs on.
        EXPECT_EQ(world->findWithTag("Untagged").size(), before);
        // Another scene could hold as many untagged objects, so the count alone would not prove
        // that the old one stayed.
        EXPECT_EQ(world->sceneName(), "Lifecycle");
    }
    // One more frame after all the failed loads shows that the kept scene can still run, not only
    // answer questions.
    frame();
}

TEST_F(EngineTest, OverridesChangeTheDescriptionBeforeTheBuild) {
    // With a colon the text reads object:Type.field, without one the key belongs to the object
    // itself. The value is JSON, which is why the label keeps its own quotes.
    const std::vector<eng::SceneOverride> ov = {
        eng::SceneOverride::parse("parent/child.active=false"),
        eng::SceneOverride::parse("waiter:Waiter.seconds=0.5"),
        eng::SceneOverride::parse("template:Recorder.enabled=false"),
        eng::SceneOverride::parse("parent:Recorder.label=\"from override\""),
    };
    world->loadSceneNow("Lifecycle", ov);
    EXPECT_FALSE(obj("parent/child").activeSelf());
    EXPECT_FLOAT_EQ(beh<Waiter>("waiter").seconds, 0.5f);
    EXPECT_FALSE(beh<Recorder>("template").enabled());
    EXPECT_EQ(beh<Recorder>("parent").label, "from override");

    // This override and the next are well formed, so parse accepts them; only the load can tell
    // that the object is missing or that seconds takes no string, hence SceneError and not
    // invalid_argument.
    EXPECT_THROW(world->loadSceneNow("Lifecycle", {eng::SceneOverride::parse("nobody.active=true")}), eng::SceneError);
    EXPECT_THROW(world->loadSceneNow("Lifecycle", {eng::SceneOverride::parse("waiter:Waiter.seconds=\"x\"")}), eng::SceneError);
    // These fail in parse, before any scene is involved: no key or value, an object key it does
    // not know, a component without a field, no object before the colon, a number for active, and
    // a value that is not JSON.
    for (const char* bad : {"waiter", "waiter.hp=3", "waiter:Waiter=3", ":Waiter.x=1", "waiter.active=3", "a:B.c=not json"})
        EXPECT_THROW(eng::SceneOverride::parse(bad), std::invalid_argument) << bad;
}

TEST_F(EngineTest, IncludedObjectsComeFromTheirOwnFilesWithKeysLaidOver) {
    world->loadSceneNow("Includes");
    EXPECT_EQ(beh<Recorder>("walker").label, "from the part file");
    EXPECT_EQ(obj("second").position(), (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(obj("second").tag(), "Player") << "keys not laid over come from the part file";
    EXPECT_NE(obj("group/nested").child("arm"), nullptr);
    // A clone of an included object is built from the same description.
    const auto id = world->clone(obj("second").id(), eng::Vec3{0, 0, 0});
    EXPECT_EQ(world->get(id)->get<Recorder>()->label, "from the part file");

    // An error inside an included file names that file.
    try {
        loadJson(R"({"objects": [{"include": ")" + scenesDir() + R"(/parts/BadChild.json"}]})", "Including");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneError& e) {
        // The error carries the included file, not "Including". The including object has no name
        // key, so "holder" in the expected path can only come from the part file.
        EXPECT_NE(e.file.find("BadChild.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.object, "holder/broken");
        EXPECT_EQ(e.field, "Waiter.seconds");
    }
    EXPECT_THROW(loadJson(R"({"objects": [{"include": "nowhere.json"}]})", "Including"), eng::SceneError);
}
