// Bad scene input through the real binary: `load` of a scene file that holds a number beyond range,
// an include that is no file name, a device, or an override the physics cannot take, ends the run
// with one error line naming the script line and the scene file, and exit status 2, never an abort.
#include <fstream>
#include <string>

#include "support/GameRun.h"

namespace {

using gbtest::GameRun;
using gbtest::runGame;

TEST(BadSceneRun, ABadSceneOrOverrideIsOneLineAndStatusTwo) {
    struct Case {
        const char* what;
        std::string scene;   // written to the data folder as Bad.json ("" for none)
        std::string script;  // DATA stands for the data folder
        const char* reason;
    };
    const Case cases[] = {
        {"gravity beyond double", R"({"gravity": [0, 1e400], "objects": []})", "load DATA/Bad.json\n", "not valid JSON"},
        {"include is a list", R"({"objects": [{"name": "i", "include": ["parts/TopBar.json"]}]})", "load DATA/Bad.json\n",
         "object 'i': field 'include': expected a file path"},
        {"a device", "", "load /dev/zero\n", "scene file '/dev/zero': not a regular file"},
        {"negative damping", "", "load Game bomb:Body.angularDamping=-1\n",
         "field 'Body.angularDamping': expected a number from 0 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gbtest::GameRunner runner;
        if (!c.scene.empty()) std::ofstream(runner.dataDir() + "/Bad.json") << c.scene;
        std::string script = c.script;
        if (const auto at = script.find("DATA"); at != std::string::npos) script.replace(at, 4, runner.dataDir());
        const GameRun run = runner.run(script);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        const auto line = run.err.find("line 1: ");
        ASSERT_NE(line, std::string::npos) << run.err;
        const std::string errorLine = run.err.substr(line, run.err.find('\n', line) - line);
        EXPECT_NE(errorLine.find(c.reason), std::string::npos) << errorLine;
        EXPECT_EQ(run.err.find("line 1: ", line + 1), std::string::npos) << "one error line: " << run.err;
    }
}

}  // namespace
