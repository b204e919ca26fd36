// Animation controller files from outside: numbers beyond their field, files that are not files,
// too large or too deep are refused by the controllers' cache with one line naming the file and the
// place (the Animator turns it into its scene error); nothing wraps or aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/AnimationControllerCache.h"
#include "engine/JsonFile.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// A controller of one state whose clip is `clip`, and `state` more keys of the state.
std::string controller(const std::string& clip, const std::string& state = "") {
    return R"({"start": "idle", "states": {"idle": {"clip": )" + clip + state + "}}}";
}

TEST(AnimationFileLimits, BadFilesAndValuesAreOneLineNamingFileAndPlace) {
    const gbtest::ScratchDir scratch("anim-limits");
    const std::string dir = scratch.path().string();
    fs::create_directories(dir + "/folder.json");
    struct Case {
        const char* what;
        std::string file;  // the file's text, or "" to read the name as it is
        const char* name;
        const char* fragment;
    };
    const std::string deep(5000, '[');
    const Case cases[] = {
        {"event int beyond int", controller(R"({"length": 1, "events": [{"time": 0, "method": "m", "int": 4294967296}]})"),
         "c.json", "states.idle.clip.events[0]: expected a whole number from -2147483648"},
        {"event float beyond float", controller(R"({"length": 1, "events": [{"time": 0, "method": "m", "float": 1e39}]})"),
         "c.json", "events[0]: expected a number within the range of a float"},
        {"key beyond float", controller(R"({"length": 1, "transforms": [{"rotation": [{"time": 0, "value": -1e300}]}]})"),
         "c.json", "rotation[0].value: expected a number within the range of a float"},
        {"number beyond double", controller(R"({"length": 1e400})"), "c.json", "c.json' is not valid JSON"},
        {"clip too long", controller(R"({"length": 1e12})"), "c.json", "states.idle.clip.length: a clip needs a length in seconds above 0, up to 86400"},
        {"state too fast", controller(R"({"length": 1})", R"(, "speed": 1e9)"), "c.json", "states.idle.speed: expected a number from 0 to 1000"},
        {"nested too deep", deep, "c.json", "is not valid JSON: arrays and objects nest deeper than 128"},
        {"too large", controller(R"({"length": 1})") + std::string(eng::JsonFile::kMaxBytes, ' '), "c.json",
         "is larger than 4194304 bytes"},
        {"a folder", "", "folder.json", "folder.json' is not a regular file"},
        {"a device", "", "../../../../../../../../dev/zero", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) std::ofstream(dir + "/" + c.name, std::ios::binary) << c.file;
        eng::AnimationControllerCache cache(dir);
        try {
            cache.get(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
            EXPECT_NE(m.find(c.name), std::string::npos) << m;
            EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
        EXPECT_EQ(cache.size(), 0u);
    }
}

}  // namespace
