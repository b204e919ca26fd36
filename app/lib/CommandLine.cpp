#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/InputText.h"

namespace app {

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: gatebreaker [options]\n"
    "  --headless          run without a window (needs --script)\n"
    "  --script FILE       obey the commands in FILE ('-' for standard input)\n"
    "  --seed N            make every random draw repeatable (0 to 18446744073709551615)\n"
    "  --data-dir DIR      keep the saved progress and logs in DIR\n"
    "  --test-mode         open the battle in the self-running test mode\n"
    "  --ads-fail          every advert load fails (no advert card ever shows)\n"
    "  --verbose           the window echoes every log line to standard error, not only\n"
    "                      warnings and errors (the log file in DATA/logs always has them all)\n"
    "  --size WxH          screenshot size (default 1280x720; each side 16 to 8192)\n"
    "  --scene NAME        the scene the window opens on (default MainMenu; or a path to a .json file)\n"
    "  --record FILE       record every battle of the run to FILE (later ones to FILE.2, ...)\n"
    "  --replay FILE       play a recorded battle back and check its state hashes\n"
    "                      (with --headless: no window; status 0 equal, 3 differs)\n"
    "  --help              show this text\n";

// The whole of `s` as a decimal number of type T (no sign, no spaces).
template <class T>
std::optional<T> wholeNumber(std::string_view s) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    T n{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return n;
}

std::optional<int> side(std::string_view s) {
    const auto n = wholeNumber<int>(s);
    if (!n || *n < CommandLine::kMinSide || *n > CommandLine::kMaxSide) return std::nullopt;
    return n;
}

}  // namespace

const char* CommandLine::usage() { return kUsage; }

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    auto fail = [&r](const std::string& why) {
        r.options.reset();
        r.status = 2;
        r.error = eng::InputText::line(why + " (gatebreaker --help lists the options)");
        return r;
    };
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = i + 1 < args.size() ? &args[i + 1] : nullptr;
        // The option's value: the next word.
        auto take = [&] {
            ++i;
            return *v;
        };
        if (a == "--help" || a == "-h") {
            r.out = kUsage;
            return r;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--test-mode") {
            o.testMode = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--ads-fail") {
            o.adsFail = true;
        } else if (a == "--script") {
            if (!v || v->empty()) return fail("--script needs a file ('-' for standard input)");
            o.script = take();
            if (o.script != "-") {
                // A folder or a pipe would read as an empty script, or block for ever.
                std::error_code ec;
                const fs::file_status st = fs::status(o.script, ec);
                if (!fs::exists(st)) return fail("--script: no file " + eng::InputText::quoted(o.script));
                if (!fs::is_regular_file(st)) return fail("--script: " + eng::InputText::quoted(o.script) + " is not a regular file");
            }
        } else if (a == "--seed") {
            if (!v) return fail("--seed needs a whole number");
            const auto n = wholeNumber<std::uint64_t>(*v);
            if (!n) return fail("--seed: expected a whole number from 0 to 18446744073709551615, got " + eng::InputText::quoted(*v));
            take();
            o.seed = *n;
        } else if (a == "--data-dir") {
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = take();
            // A missing folder is made; anything else in its place is refused.
            std::error_code ec;
            const fs::file_status st = fs::status(o.dataDir, ec);
            if (fs::exists(st) && !fs::is_directory(st)) return fail("--data-dir: " + eng::InputText::quoted(o.dataDir) + " is not a folder");
        } else if (a == "--scene") {
            if (!v || v->empty()) return fail("--scene needs a scene name or a .json file");
            o.scene = take();
            o.sceneGiven = true;
        } else if (a == "--size") {
            const std::size_t x = v ? v->find('x') : std::string::npos;
            const auto w = x != std::string::npos ? side(std::string_view(*v).substr(0, x)) : std::nullopt;
            const auto h = x != std::string::npos ? side(std::string_view(*v).substr(x + 1)) : std::nullopt;
            if (!w || !h)
                return fail("--size needs WIDTHxHEIGHT in whole pixels, each from " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + " (for example 1920x1080)" +
                            (v ? ", got " + eng::InputText::quoted(*v) : std::string()));
            take();
            o.width = *w;
            o.height = *h;
        } else if (a == "--record" || a == "--replay") {
            // Record and replay (docs/replay.md). The record's folder must be there and the file,
            // when it is, a regular one (it is replaced); the replay a regular file, read at start.
            if (!v || v->empty()) return fail(a + " needs a file");
            const std::string file = take();
            std::error_code ec;
            const fs::file_status st = fs::status(file, ec);
            if (a == "--record") {
                const fs::path folder = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
                if (!fs::is_directory(folder, ec)) return fail("--record: no folder " + eng::InputText::quoted(folder.string()));
                if (fs::exists(st) && !fs::is_regular_file(st)) return fail("--record: " + eng::InputText::quoted(file) + " is not a regular file");
                o.record = file;
            } else {
                if (!fs::exists(st)) return fail("--replay: no file " + eng::InputText::quoted(file));
                if (!fs::is_regular_file(st)) return fail("--replay: " + eng::InputText::quoted(file) + " is not a regular file");
                o.replay = file;
            }
        } else {
            return fail("unknown option " + eng::InputText::quoted(a));
        }
    }
    if (!o.replay.empty() && (!o.script.empty() || !o.record.empty()))
        return fail("--replay plays a record by itself: not with --script or --record");
    if (o.headless && o.script.empty() && o.replay.empty()) return fail("--headless needs --script FILE (or --replay FILE)");
    if (!o.script.empty()) o.headless = true;
    r.options = std::move(o);
    return r;
}

}  // namespace app
