/*
 * Turns the program's arguments into Options, or into a help text or an error with status 2. parse
 * walks the words once from left to right, checking each value as it is met and stopping at the
 * first bad one. Rules about which options go together are checked after the loop, so the order of
 * the words does not matter to them. The small number helpers accept a word only as a whole, so
 * "12x" or an empty word is refused, not read in part.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/Languages.h"
#include "bot/BotPolicy.h"
#include "engine/InputText.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The limits and names here are written out by hand and repeat what the code checks, such as the
// level range of levelCode, so both must change together.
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
    "  --language CODE     show the game in this language (en, de, fr, es, pt_BR, it, pl, ru, uk, tr)\n"
    "                      for this run, whatever the system's language or the stored choice\n"
    "  --bot POLICY        play one battle headless with the bot (greedy, balanced, strikes-first)\n"
    "                      and print its result line; with --level N (0 to 5, or -2 endless)\n"
    "                      and --tier N (every upgrade row at N, 0 to 6)\n"
    "  --balance           play every chosen level with every policy at upgrade tiers 0, 3 and 6\n"
    "                      and write DIR/report.html; with --runs N (per level, policy and tier,\n"
    "                      default 20), --levels LIST (such as 0,1,2; default 0 to 5), --out DIR\n"
    "                      (default balance) and --jobs N (battles at once; default one per core)\n"
    "  --record FILE       record every battle of the run to FILE (later ones to FILE.2, ...)\n"
    "  --replay FILE       play a recorded battle back and check its state hashes\n"
    "                      (with --headless: no window; status 0 equal, 3 differs)\n"
    "  --help              show this text\n";

// The whole of `s` as a decimal number of type T (no sign, no spaces).
template <class T>
std::optional<T> wholeNumber(std::string_view s) {
    // from_chars would accept a leading minus for a signed type; asking for a digit first leaves
    // signs to boundedInt.
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    T n{};
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Refuses a number too large for T, and one followed by anything else: for "12x" the parse
    // stops at the x, before the end.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return n;
}

// A whole number, perhaps negative, within [lo, hi].
std::optional<int> boundedInt(std::string_view s, int lo, int hi) {
    // Only one minus is removed: "-2" becomes 2 and then -2, while "--2" leaves "-2", which
    // wholeNumber refuses.
    const bool negative = !s.empty() && s.front() == '-';
    const auto n = wholeNumber<int>(negative ? s.substr(1) : s);
    if (!n) return std::nullopt;
    // Cannot overflow, as wholeNumber<int> gives 0 or more. The lowest int is refused, since its
    // digits alone do not fit.
    const int v = negative ? -*n : *n;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// A level code the bot can play: a campaign night or the endless mode.
std::optional<int> levelCode(std::string_view s) {
    const auto v = boundedInt(s, -2, 5);
    // -1 lies between the endless code and the first night but is not a level.
    if (!v || *v == -1) return std::nullopt;
    return v;
}

std::optional<int> side(std::string_view s) {
    // Takes no sign at all, so a negative side is refused before the range is looked at.
    const auto n = wholeNumber<int>(s);
    if (!n || *n < CommandLine::kMinSide || *n > CommandLine::kMaxSide) return std::nullopt;
    return n;
}

}  // namespace

const char* CommandLine::usage() { return kUsage; }

// An option given twice keeps its last value, as each one simply overwrites the field.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result r;
    // Clears the options, so a refused line hands none back, and returns a copy of the result for
    // the caller to return directly.
    auto fail = [&r](const std::string& why) {
        r.options.reset();
        r.status = 2;
        r.error = eng::InputText::line(why + " (gatebreaker --help lists the options)");
        return r;
    };
    Options o;
    // Each of these keeps the last such option seen, for the message after the loop: "--level 2
    // --tier 3" without --bot is refused by naming --tier.
    const char* botOnly = nullptr;      // an option of --bot's that was given
    const char* balanceOnly = nullptr;  // an option of --balance's that was given
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Null at the last word. It points into args, so it stays valid when i moves on.
        const std::string* v = i + 1 < args.size() ? &args[i + 1] : nullptr;
        // The option's value: the next word.
        auto take = [&] {
            // Moves past the value so that the loop does not read it as an option. It dereferences
            // v, so every branch must have refused a missing value first. The next word is taken
            // whatever it looks like, even when it starts with dashes.
            ++i;
            return *v;
        };
        // What a refusal adds about the value it was given, if any.
        auto got = [&] { return v ? ", got " + eng::InputText::quoted(*v) : std::string(); };
        // Returns at once, so words after it are not checked; a mistake before it has already been
        // reported.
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
                // Follows symbolic links, so a link to a regular file passes. The error code form
                // reports failure without throwing.
                const fs::file_status st = fs::status(o.script, ec);
                if (!fs::exists(st)) return fail("--script: no file " + eng::InputText::quoted(o.script));
                if (!fs::is_regular_file(st)) return fail("--script: " + eng::InputText::quoted(o.script) + " is not a regular file");
            }
        } else if (a == "--seed") {
            if (!v) return fail("--seed needs a whole number");
            // Read as an unsigned 64-bit number, so the whole range in the message fits and one
            // more than its top is refused.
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
            // A path that does not exist passes here.
            if (fs::exists(st) && !fs::is_directory(st)) return fail("--data-dir: " + eng::InputText::quoted(o.dataDir) + " is not a folder");
        } else if (a == "--scene") {
            if (!v || v->empty()) return fail("--scene needs a scene name or a .json file");
            o.scene = take();
            o.sceneGiven = true;
        } else if (a == "--language") {
            if (!v) return fail("--language needs a language code");
            const std::optional<int> index = core::Languages::ofCode(*v);
            // The list in the message is built from the language table, so a new language appears
            // in it without a change here.
            if (!index) {
                std::string codes;
                for (const auto& l : core::Languages::all()) codes += (codes.empty() ? "" : ", ") + std::string(l.code);
                return fail("--language: " + eng::InputText::quoted(*v) + " is not one of " + codes);
            }
            take();
            o.language = index;
        } else if (a == "--size") {
            // Splits at the first x: "1280x720" gives "1280" and "720". With "1280x720x2" the
            // second part is "720x2", which side refuses. A missing value or one without an x
            // leaves both sides empty and ends in the same message.
            const std::size_t x = v ? v->find('x') : std::string::npos;
            const auto w = x != std::string::npos ? side(std::string_view(*v).substr(0, x)) : std::nullopt;
            const auto h = x != std::string::npos ? side(std::string_view(*v).substr(x + 1)) : std::nullopt;
            if (!w || !h)
                return fail("--size needs WIDTHxHEIGHT in whole pixels, each from " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + " (for example 1920x1080)" +
                            got());
            take();
            o.width = *w;
            o.height = *h;
        } else if (a == "--bot") {
            // Only checked here; the word itself is kept, and the bot script command parses it
            // again.
            if (!v || !bot::BotPolicy::parse(*v))
                return fail("--bot needs a policy: greedy, balanced or strikes-first" +
                            got());
            o.botPolicy = take();
        } else if (a == "--level") {
            // A missing value and a bad one share the message; got adds the value only when there
            // is one.
            const auto n = v ? levelCode(*v) : std::nullopt;
            if (!n) return fail("--level: expected a level code from 0 to 5, or -2 (endless)" + got());
            take();
            o.botLevel = *n;
            botOnly = "--level";
        } else if (a == "--tier") {
            const auto n = v ? boundedInt(*v, 0, kMaxTier) : std::nullopt;
            if (!n) return fail("--tier: expected an upgrade level from 0 to 6" + got());
            take();
            o.botTier = *n;
            botOnly = "--tier";
        } else if (a == "--balance") {
            o.balance = true;
        } else if (a == "--runs") {
            const auto n = v ? boundedInt(*v, 1, kMaxRuns) : std::nullopt;
            if (!n) return fail("--runs: expected a whole number from 1 to " + std::to_string(kMaxRuns) + got());
            take();
            o.balanceRuns = *n;
            balanceOnly = "--runs";
        } else if (a == "--jobs") {
            const auto n = v ? boundedInt(*v, 1, kMaxJobs) : std::nullopt;
            // Since 0 is refused, a job count of 0 in the options can only mean that none was
            // given, which BalanceRun reads as one battle per core.
            if (!n) return fail("--jobs: expected a whole number from 1 to " + std::to_string(kMaxJobs) + got());
            take();
            o.balanceJobs = *n;
            balanceOnly = "--jobs";
        } else if (a == "--levels") {
            if (!v || v->empty()) return fail("--levels needs a list of level codes such as 0,1,2");
            std::vector<int> levels;
            std::string_view rest = *v;
            while (true) {
                const std::size_t comma = rest.find(',');
                // At the last piece comma is npos and substr takes all that is left. An empty
                // piece, as in "0,,1" or "0,", is no level code and is refused.
                const auto n = levelCode(rest.substr(0, comma));
                if (!n) return fail("--levels: expected level codes from 0 to 5 or -2, joined by commas, got " + eng::InputText::quoted(*v));
                // A level named twice would play the same battles with the same seeds again and
                // count them double.
                if (std::find(levels.begin(), levels.end(), *n) != levels.end())
                    return fail("--levels: level " + std::to_string(*n) + " is named twice in " + eng::InputText::quoted(*v));
                levels.push_back(*n);
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            take();
            // Replaces the whole list, so no default level stays beside the chosen ones.
            o.balanceLevels = std::move(levels);
            balanceOnly = "--levels";
        } else if (a == "--out") {
            if (!v || v->empty()) return fail("--out needs a folder");
            std::error_code ec;
            const fs::file_status st = fs::status(*v, ec);
            if (fs::exists(st) && !fs::is_directory(st)) return fail("--out: " + eng::InputText::quoted(*v) + " is not a folder");
            o.balanceOut = take();
            balanceOnly = "--out";
        } else if (a == "--record" || a == "--replay") {
            // Record and replay (docs/replay.md). The record's folder must be there and the file,
            // when it is, a regular one (it is replaced); the replay a regular file, read at start.
            if (!v || v->empty()) return fail(a + " needs a file");
            const std::string file = take();
            std::error_code ec;
            const fs::file_status st = fs::status(file, ec);
            if (a == "--record") {
                // A bare name such as "run.rec" has an empty parent path, which is_directory would
                // refuse, so the current folder is checked instead.
                const fs::path folder = fs::path(file).parent_path().empty() ? fs::path(".") : fs::path(file).parent_path();
                if (!fs::is_directory(folder, ec)) return fail("--record: no folder " + eng::InputText::quoted(folder.string()));
                // A file that does not exist yet is fine; a folder or a device under that name is
                // not.
                if (fs::exists(st) && !fs::is_regular_file(st)) return fail("--record: " + eng::InputText::quoted(file) + " is not a regular file");
                o.record = file;
            } else {
                if (!fs::exists(st)) return fail("--replay: no file " + eng::InputText::quoted(file));
                if (!fs::is_regular_file(st)) return fail("--replay: " + eng::InputText::quoted(file) + " is not a regular file");
                o.replay = file;
            }
        } else {
            // Also catches stray words, such as a second value after an option that takes one.
            return fail("unknown option " + eng::InputText::quoted(a));
        }
    }
    // A replay takes its input from the record, so nothing else may drive the same run. Plain
    // --headless is still allowed with it.
    if (!o.replay.empty() && (!o.script.empty() || !o.record.empty()))
        return fail("--replay plays a record by itself: not with --script or --record");
    if (!o.replay.empty() && (!o.botPolicy.empty() || o.balance))
        return fail("--replay plays a record by itself: not with --bot or --balance");
    if (!o.botPolicy.empty() && o.balance) return fail("--bot and --balance are two different runs: name one");
    if (!o.botPolicy.empty() && !o.script.empty()) return fail("--bot plays without a script: leave out --script");
    // At this point headless is true only if --headless was typed; it has to be tested before the
    // lines below set it for other runs.
    if (o.balance && (o.headless || !o.script.empty())) return fail("--balance starts its own headless runs: leave out --headless and --script");
    // Checked after the loop so that "--level 2 --bot greedy" is as good as the other order.
    if (botOnly && o.botPolicy.empty()) return fail(std::string(botOnly) + " goes with --bot");
    if (balanceOnly && !o.balance) return fail(std::string(balanceOnly) + " goes with --balance");
    // The bot's battle is headless; its script is made by the run (BotRun).
    if (!o.botPolicy.empty()) o.headless = true;
    // Without a window something has to drive the game: a script, the bot or a replay.
    if (o.headless && o.script.empty() && o.botPolicy.empty() && o.replay.empty())
        return fail("--headless needs --script FILE (or --replay FILE)");
    // A script alone is enough to run without a window. A replay stays in a window unless
    // --headless was given.
    if (!o.script.empty()) o.headless = true;
    // The options are filled in only here, after every check has passed.
    r.options = std::move(o);
    return r;
}

}  // namespace app
