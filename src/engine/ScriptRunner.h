#pragma once
// The headless runner: obeys a line-based script against a world. Each command that answers prints
// exactly one line of JSON on `out`; a bad line prints "line N: reason" on `err` and stops the run
// with status 2. The commands and their JSON are an interface that tests and outside tools rely on
// (see README.md).
#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ClassInfo.h"

namespace eng {

class World;
class GameObject;

// A script line that cannot be obeyed; the runner adds the line number. Its text quotes the
// script's own words through InputText, so the line stays one line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    // args: the words after the command (JSON values and overrides kept whole).
    using Command = std::function<void(const std::vector<std::string>& args)>;
    using Getter = std::function<Json(const std::vector<std::string>& args)>;
    using Setter = std::function<void(const std::string& key, const Json& value)>;

    // The most one line may ask for. `seconds` is game time (it follows the time scale), `frames`
    // are frames of 1/60 s of real time, `steps` physics steps of 0.02 game seconds; the default
    // for each is one game day (86,400 s), far beyond any play and short of any overflow.
    // `lineBytes` bounds one line of the script, JSON values included; `jsonDepth` the nesting of
    // a JSON value on it.
    struct Limits {
        double seconds = 86400;
        long long frames = 86400LL * 60;
        long long steps = 86400LL * 50;
        std::size_t lineBytes = 65536;
        int jsonDepth = 64;
    };

    ScriptRunner(World& world, std::ostream& out, std::ostream& err);

    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    void addCommand(std::string name, Command cmd) { commands_[std::move(name)] = std::move(cmd); }
    // `get WHAT ...`
    void addGetter(std::string what, Getter g) { getters_[std::move(what)] = std::move(g); }
    // `set WHAT.FIELD JSON` (prefix "WHAT.") or `set WHAT KEY JSON` (prefix "WHAT ").
    void addSetter(std::string prefix, Setter s) { setters_[std::move(prefix)] = std::move(s); }

    // Runs every line; returns the exit status (0, or 2 after a bad line, which it reports on
    // `err` as one line "line N: reason").
    int run(std::istream& in);
    // One line (tests). Throws ScriptError.
    void runLine(const std::string& line);
    bool quitRequested() const { return quit_; }
    // Checked before every line and after every frame: true ends the run where it stands (with
    // status 0), as `quit` or the world's own quit request do. The app uses it for end signals.
    void setStopCheck(std::function<bool()> check) { stopCheck_ = std::move(check); }
    bool stopped() const;

    // One frame of the headless loop: 1/60 s of real time.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Runs one world frame: by default World::frame itself; a recorder or a replay puts itself
    // between the runner and the world (it may end the frame earlier, at fewer steps).
    using FrameRunner = std::function<void(double realSeconds, int stepLimit)>;
    void setFrameRunner(FrameRunner runner) { frameRunner_ = std::move(runner); }
    // Told the words of every `load` line before the scene is built (a recorder keeps them).
    using LoadObserver = std::function<void(const std::vector<std::string>& args)>;
    void setLoadObserver(LoadObserver observer) { loadObserver_ = std::move(observer); }
    void advanceFrames(long long n);
    void advanceSteps(long long n);

    void println(const Json& j);
    World& world() { return world_; }

    // Splits at white space, keeping quoted strings and bracketed JSON whole.
    static std::vector<std::string> split(const std::string& line);
    static Json objectJson(const World& world, const GameObject& o);
    // A JSON value written on a script line: ScriptError when it is no JSON or nests deeper than
    // `maxDepth`.
    static Json parseJson(const std::string& text, int maxDepth);

private:
    World& world_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    Limits limits_;
    std::function<bool()> stopCheck_;
    FrameRunner frameRunner_;
    LoadObserver loadObserver_;
    void runFrame(double realSeconds, int stepLimit = -1);
    std::map<std::string, Command> commands_;
    std::map<std::string, Getter> getters_;
    std::map<std::string, Setter> setters_;
};

}  // namespace eng
