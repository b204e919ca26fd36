#pragma once
// A recorded battle as a file (docs/replay.md): a magic line, a header line of JSON (the format
// number, the build, the seed, the scene and its overrides, the game record, the random source's
// state, the stored settings that decide the battle), then one JSON line per frame with input, per
// run of frames without input, per state hash (every 50 physics steps) and the end. Every value is
// checked where it is read (docs/input.md): a damaged or foreign file, or one of a newer format,
// gives one ReplayError line.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace app {

// A replay file that cannot be used; what() is the one line to show (without the program's name).
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What reached the game in one frame: the pointer (when it changed since the last frame with
// input), a press, the keys that went down, a lost focus, and the script's queued clicks and slides
// by object path.
struct ReplayInput {
    bool pointerSet = false;
    eng::Vec2 screen, world;  // reference pixels; world units
    bool held = false;
    bool over = false;
    bool pressed = false;
    std::vector<std::string> keys;  // every key down this frame but the last one, by name
    std::optional<std::string> lastKey;
    int lastScancode = 0;
    bool lastAlt = false;
    bool focusLost = false;
    std::vector<std::string> clicks;
    std::vector<std::pair<std::string, float>> slides;

    bool empty() const {
        return !pointerSet && !pressed && keys.empty() && !lastKey && !focusLost && clicks.empty() && slides.empty();
    }
};

// One frame with input: the battle step it began at and the physics steps it ran.
struct ReplayFrame {
    long long at = 0;
    int steps = 0;
    ReplayInput input;
};

// Frames without input in a row: the steps each ran.
struct ReplayRun {
    long long at = 0;
    std::vector<std::uint8_t> steps;
};

// The state hash after battle step `at` (a multiple of 50: game second `second`).
struct ReplayHash {
    long long at = 0;
    long long second = 0;
    std::uint64_t hash = 0;
};

struct ReplayHeader {
    int format = 0;
    std::string version;
    std::optional<std::uint64_t> seed;
    std::string scene;
    std::vector<std::string> overrides;
    int level = 0;
    nlohmann::json record = nlohmann::json::object();  // the game record at the battle's start
    std::string random;                                // the random source's state then
    double timeScale = 0;
    int width = 1280, height = 720;                    // the camera's output (the UI canvas follows it)
    std::map<std::string, nlohmann::json> store;       // stored settings: whole numbers or strings
};

class ReplayFile {
public:
    static constexpr const char* kMagic = "gatebreaker replay";
    static constexpr int kFormat = 1;
    // Limits of what is read, far above any battle: a day of game time at 60 frames a second is
    // about 12 MB.
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxLineBytes = 1u << 20;
    static constexpr int kMaxJsonDepth = 16;
    static constexpr long long kMaxSteps = 86400LL * 50 * 10;  // ten game days
    static constexpr int kMaxStepsPerFrame = 8;                // the world's own clamp
    static constexpr std::size_t kMaxPathBytes = 1024;
    static constexpr std::size_t kMaxRun = 4096;               // frames on one run line

    using Entry = std::variant<ReplayFrame, ReplayRun, ReplayHash>;

    ReplayHeader header;
    std::vector<Entry> entries;
    long long endStep = 0;
    long long frames = 0;

    // Throws ReplayError naming the file, the line and the reason.
    static ReplayFile read(const std::string& path);
    // The build's version as the header records it.
    static std::string buildVersion();
    static std::string hex(std::uint64_t v);
};

// Writes a record line by line as the battle goes; frames without input are gathered into runs.
class ReplayWriter {
public:
    // False (with `error` set) when the file cannot be opened.
    bool open(const std::string& path, const ReplayHeader& header, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    void frame(long long at, int steps, const ReplayInput& input);
    void hash(long long at, std::uint64_t value);
    // Writes the end line and closes; false when a write failed.
    bool close(long long endStep);

private:
    void flushRun();
    std::ofstream out_;
    ReplayRun run_;
    long long frames_ = 0;
};

}  // namespace app
