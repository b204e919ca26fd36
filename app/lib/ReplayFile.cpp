/*
 * Turns a recorded run into text and back: a magic line, a one-line JSON header, then one JSON
 * object per line for frames with input, runs of quiet frames, hashes and the end. Reading checks
 * sizes, types, ranges and order as it goes, and throws ReplayError at the first fault, so a
 * caller gets a whole recording or none. The running step count ties the lines after the header
 * together, since each must start where the frames before it stopped. The writer holds quiet
 * frames back in run_ and flushes them before any other line; it needs open, then frames and
 * hashes in step order, then close.
 */
#include "ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/InputText.h"
#include "engine/KeyNames.h"
#include "engine/ScriptRunner.h"

#ifndef GB_VERSION
// Used when the build defines no version; buildVersion returns this text.
#define GB_VERSION "dev"
#endif

namespace app {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Points on the canvas or in the world, as the script's own bound.
constexpr double kMostCoordinate = 1.0e6;

// Carries the file name and current line so that every failed check can say where it happened.
// ReplayFile::read advances the line; the helpers only read it.
struct Reader {
    std::string file;
    std::size_t line = 0;

    // Never returns, so code after a failed check can rely on the check having passed.
    [[noreturn]] void fail(const std::string& why) const {
        throw ReplayError(eng::InputText::line("replay " + eng::InputText::quoted(file, 200) + " line " +
                                               std::to_string(line) + ": " + why));
    }
    // A missing member ends as a ReplayError instead of the JSON library's own exception. The
    // result refers into o, which must outlive it.
    const Json& member(const Json& o, const char* name) const {
        if (!o.is_object() || !o.contains(name)) fail(std::string("no \"") + name + "\"");
        return o.at(name);
    }
    long long whole(const Json& v, const char* what, long long lo, long long hi) const {
        if (!v.is_number_integer()) fail(std::string(what) + " is not a whole number: " + eng::InputText::quoted(v.dump()));
        // An unsigned value above hi becomes hi + 1 before it is treated as signed. Otherwise
        // 18446744073709551615 would turn into -1 and pass as a level, whose range starts at
        // -1000. This needs hi to be non-negative and below the largest long long.
        const long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                                ? hi + 1
                                : v.get<long long>();
        if (n < lo || n > hi)
            fail(std::string(what) + " is " + eng::InputText::quoted(v.dump()) + ", outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        return n;
    }
    double number(const Json& v, const char* what, double most) const {
        if (!v.is_number()) fail(std::string(what) + " is not a number: " + eng::InputText::quoted(v.dump()));
        const double d = v.get<double>();
        // The bound holds on both sides of zero: with most at 1000, -1000 passes and 1000.5 does
        // not.
        if (!std::isfinite(d) || std::fabs(d) > most)
            fail(std::string(what) + " is " + eng::InputText::quoted(v.dump()) + ", not a finite number within " +
                 std::to_string(static_cast<long long>(most)));
        return d;
    }
    bool flag(const Json& v, const char* what) const {
        if (!v.is_boolean()) fail(std::string(what) + " is not true or false");
        return v.get<bool>();
    }
    std::string text(const Json& v, const char* what, std::size_t most) const {
        if (!v.is_string()) fail(std::string(what) + " is not a string");
        std::string s = v.get<std::string>();
        // The limit counts bytes, not characters, and a text of exactly that size passes.
        if (s.size() > most) fail(std::string(what) + " is " + std::to_string(s.size()) + " bytes, at most " + std::to_string(most));
        return s;
    }
    std::string keyName(const Json& v) const {
        std::string k = text(v, "a key", 64);
        // Scancode 0 stands for an unknown name, so a recording can only hold keys that this
        // build's table knows.
        if (eng::KeyNames::scancodeOf(k) == 0) fail("no key is named " + eng::InputText::quoted(k));
        return k;
    }
};

// Every member read here must be present, while extra ones are ignored. The format is checked and
// filled in by read, not here.
ReplayHeader readHeader(const Reader& r, const Json& j) {
    ReplayHeader h;
    h.version = r.text(r.member(j, "version"), "version", 200);
    const Json& seed = r.member(j, "seed");
    if (!seed.is_null()) {
        // Null leaves the seed unset, which differs from a seed of 0. The unsigned case covers the
        // upper half of the 64-bit range, which a signed read could not hold; -1 and 1.5 are
        // refused.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
            r.fail("seed is not a whole number from 0 to 18446744073709551615 or null");
        h.seed = seed.get<std::uint64_t>();
    }
    h.scene = r.text(r.member(j, "scene"), "scene", ReplayFile::kMaxPathBytes);
    if (h.scene.empty()) r.fail("scene is empty");
    const Json& ov = r.member(j, "overrides");
    if (!ov.is_array() || ov.size() > 1000) r.fail("overrides is not an array of at most 1000 strings");
    for (const Json& o : ov) h.overrides.push_back(r.text(o, "an override", 65536));
    h.level = static_cast<int>(r.whole(r.member(j, "level"), "level", -1000, 1000));
    h.record = r.member(j, "record");
    // Only the outer shape is checked; the content is kept as raw JSON for whoever uses the
    // header.
    if (!h.record.is_object()) r.fail("record is not an object");
    h.random = r.text(r.member(j, "random"), "random", 20000);
    h.timeScale = r.number(r.member(j, "timeScale"), "timeScale", 1000);
    // number() lets through -1000 to 1000, so the negative half is cut off here; 0 is accepted.
    if (h.timeScale < 0) r.fail("timeScale is negative");
    const Json& size = r.member(j, "size");
    if (!size.is_array() || size.size() != 2) r.fail("size is not [width, height]");
    h.width = static_cast<int>(r.whole(size[0], "the width", 16, 8192));
    h.height = static_cast<int>(r.whole(size[1], "the height", 16, 8192));
    const Json& store = r.member(j, "store");
    if (!store.is_object() || store.size() > 1000) r.fail("store is not an object of at most 1000 keys");
    for (const auto& [key, value] : store.items()) {
        if (key.size() > 256) r.fail("a store key is longer than 256 bytes");
        // Called only for its length check, the text itself being dropped. Any value that is not a
        // string must be a 32-bit whole number, so true, null and 1.5 are refused.
        if (value.is_string()) r.text(value, "a stored string", 65536);
        else r.whole(value, "a stored number", INT32_MIN, INT32_MAX);
        h.store[key] = value;
    }
    return h;
}

// Each member is optional, and an absent one leaves the default of ReplayInput, matching the
// writer, which leaves out what did not happen.
ReplayInput readInput(const Reader& r, const Json& j) {
    ReplayInput in;
    if (j.contains("pointer")) {
        const Json& p = j.at("pointer");
        if (!p.is_array() || p.size() != 6) r.fail("pointer is not [sx, sy, wx, wy, held, over]");
        in.pointerSet = true;
        in.screen = {static_cast<float>(r.number(p[0], "a pointer coordinate", kMostCoordinate)),
                     static_cast<float>(r.number(p[1], "a pointer coordinate", kMostCoordinate))};
        in.world = {static_cast<float>(r.number(p[2], "a pointer coordinate", kMostCoordinate)),
                    static_cast<float>(r.number(p[3], "a pointer coordinate", kMostCoordinate))};
        in.held = r.flag(p[4], "held");
        in.over = r.flag(p[5], "over");
    }
    if (j.contains("press")) in.pressed = r.flag(j.at("press"), "press");
    if (j.contains("focus")) in.focusLost = r.flag(j.at("focus"), "focus");
    if (j.contains("keys")) {
        const Json& k = j.at("keys");
        if (!k.is_array() || k.size() > 256) r.fail("keys is not an array of at most 256 names");
        for (const Json& name : k) in.keys.push_back(r.keyName(name));
    }
    if (j.contains("key")) {
        const Json& k = j.at("key");
        if (!k.is_array() || k.size() != 3) r.fail("key is not [name, scancode, alt]");
        in.lastKey = r.keyName(k[0]);
        // The scancode is checked for range only, not against the key name beside it.
        in.lastScancode = static_cast<int>(r.whole(k[1], "a scancode", 0, 511));
        in.lastAlt = r.flag(k[2], "alt");
    }
    if (j.contains("clicks")) {
        const Json& c = j.at("clicks");
        if (!c.is_array() || c.size() > 256) r.fail("clicks is not an array of at most 256 paths");
        for (const Json& p : c) in.clicks.push_back(r.text(p, "a click's path", ReplayFile::kMaxPathBytes));
    }
    if (j.contains("slides")) {
        const Json& s = j.at("slides");
        if (!s.is_array() || s.size() > 256) r.fail("slides is not an array of at most 256 [path, value]");
        for (const Json& p : s) {
            if (!p.is_array() || p.size() != 2) r.fail("a slide is not [path, value]");
            in.slides.emplace_back(r.text(p[0], "a slide's path", ReplayFile::kMaxPathBytes),
                                   static_cast<float>(r.number(p[1], "a slide's value", kMostCoordinate)));
        }
    }
    // Quiet frames belong in run lines, where the writer puts them, so an input line must carry
    // something.
    if (in.empty()) r.fail("an input line with no input");
    return in;
}

}  // namespace

std::string ReplayFile::buildVersion() { return GB_VERSION; }

std::string ReplayFile::hex(std::uint64_t v) {
    // Sixteen digits and the closing null. Leading zeros are kept, so 255 gives 00000000000000ff,
    // because read accepts exactly 16 lowercase digits.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Checks the path and size before opening, then the magic line, the header and the remaining lines
// in order. It returns only after an end line whose step and frame count agree with what was read.
ReplayFile ReplayFile::read(const std::string& path) {
    Reader r{path, 0};
    std::error_code ec;
    // With ec passed, a failed lookup gives a status instead of an exception, and the next check
    // reports it as no file.
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) throw ReplayError("--replay: no file " + eng::InputText::quoted(path, 200));
    if (!fs::is_regular_file(st)) throw ReplayError("--replay: " + eng::InputText::quoted(path, 200) + " is not a regular file");
    const std::uintmax_t bytes = fs::file_size(path, ec);
    if (ec || bytes > kMaxBytes)
        throw ReplayError("--replay: " + eng::InputText::quoted(path, 200) + " is larger than " + std::to_string(kMaxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError("--replay: cannot read " + eng::InputText::quoted(path, 200));

    ReplayFile f;
    std::string text;
    bool ended = false;
    // The sum of the steps of all frames read so far; the next line's "at" must equal it.
    long long step = 0;
    // Reads byte by byte so that an overlong line is refused before it is held in memory whole. A
    // last line without a newline still counts, and false means that nothing was left. The line
    // number rises before a failure, so the message names the line at fault.
    auto nextLine = [&]() -> bool {
        text.clear();
        char c = 0;
        while (in.get(c)) {
            if (c == '\n') break;
            if (text.size() >= kMaxLineBytes) {
                ++r.line;
                r.fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
            }
            text += c;
        }
        if (text.empty() && !in) return false;
        ++r.line;
        return true;
    };
    // Rethrows a JSON error as a ReplayError with the file and line; the depth limit bounds
    // nesting.
    auto parse = [&]() -> Json {
        try {
            return eng::ScriptRunner::parseJson(text, kMaxJsonDepth);
        } catch (const eng::ScriptError& e) {
            r.fail(e.what());
        }
    };

    if (!nextLine() || text != kMagic)
        throw ReplayError(eng::InputText::line("replay " + eng::InputText::quoted(path, 200) + ": not a replay file (its first line is not '" +
                                               kMagic + "')"));
    if (!nextLine()) r.fail("no header");
    const Json head = parse();
    const int format = static_cast<int>(r.whole(r.member(head, "format"), "format", 1, INT32_MAX));
    // Tested before the rest of the header, so a newer file is reported as newer and not as having
    // some odd member. Older formats from 1 up go through the same reader.
    if (format > kFormat)
        r.fail("the replay is of format " + std::to_string(format) + ", newer than this build reads (format " +
               std::to_string(kFormat) + ")");
    f.header = readHeader(r, head);
    f.header.format = format;

    while (nextLine()) {
        // Even a blank line after the end is refused.
        if (ended) r.fail("a line after the end line");
        const Json j = parse();
        const std::string kind = r.text(r.member(j, "t"), "t", 16);
        const long long at = r.whole(r.member(j, "at"), "at", 0, kMaxSteps);
        // Catches a lost, doubled or misplaced line that carries steps. After an input line of 2
        // steps and a run of [1, 0, 3], the next line must say step 6.
        if (at != step) r.fail("at step " + std::to_string(at) + ", but the frames before it come to step " + std::to_string(step));
        if (kind == "input") {
            ReplayFrame fr;
            fr.at = at;
            fr.steps = static_cast<int>(r.whole(r.member(j, "steps"), "steps", 0, kMaxStepsPerFrame));
            fr.input = readInput(r, j);
            step += fr.steps;
            ++f.frames;
            f.entries.emplace_back(std::move(fr));
        } else if (kind == "run") {
            ReplayRun run;
            run.at = at;
            const Json& s = r.member(j, "steps");
            if (!s.is_array() || s.empty() || s.size() > kMaxRun)
                r.fail("steps is not an array of 1 to " + std::to_string(kMaxRun) + " counts");
            for (const Json& n : s) {
                const long long k = r.whole(n, "a frame's steps", 0, kMaxStepsPerFrame);
                // A frame of 0 steps is legal: it counts as a frame but does not move the step.
                // The byte holds the count only while kMaxStepsPerFrame is at most 255.
                run.steps.push_back(static_cast<std::uint8_t>(k));
                step += k;
            }
            f.frames += static_cast<long long>(run.steps.size());
            f.entries.emplace_back(std::move(run));
        } else if (kind == "hash") {
            ReplayHash h;
            h.at = at;
            // Fifty steps make one second, and step 0 has no hash. At step 150 the line must say
            // second 3.
            if (at == 0 || at % 50 != 0) r.fail("a hash at step " + std::to_string(at) + ", not a whole second");
            h.second = r.whole(r.member(j, "second"), "second", 1, kMaxSteps / 50);
            if (h.second * 50 != at) r.fail("second " + std::to_string(h.second) + " is not step " + std::to_string(at));
            const std::string hx = r.text(r.member(j, "hash"), "hash", 16);
            // Checked before the conversion, since std::stoull would accept a sign, leading spaces
            // or a 0x prefix.
            if (hx.size() != 16 || hx.find_first_not_of("0123456789abcdef") != std::string::npos)
                r.fail("hash is not 16 hexadecimal digits");
            h.hash = std::stoull(hx, nullptr, 16);
            f.entries.emplace_back(h);
        } else if (kind == "end") {
            f.endStep = at;
            const long long frames = r.whole(r.member(j, "frames"), "frames", 0, kMaxSteps * 10);
            // The step check cannot notice a missing frame of 0 steps; this count does.
            if (frames != f.frames)
                r.fail("the end counts " + std::to_string(frames) + " frames, the file holds " + std::to_string(f.frames));
            ended = true;
        } else {
            r.fail("unknown line kind " + eng::InputText::quoted(kind));
        }
    }
    if (!ended) {
        // Points the message at the line after the last one, where the end line should have been.
        ++r.line;
        r.fail("the file ends without its end line (cut short?)");
    }
    return f;
}

// ------------------------------------------------------------------------------------------------

bool ReplayWriter::open(const std::string& path, const ReplayHeader& h, std::string& error) {
    // An existing file at this path is emptied.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write " + eng::InputText::quoted(path, 200);
        return false;
    }
    Json store = Json::object();
    for (const auto& [k, v] : h.store) store[k] = v;
    // The format is always this build's own, whatever h.format holds, because the lines are
    // written by its rules.
    Json head{{"format", ReplayFile::kFormat},
              {"version", h.version},
              {"seed", h.seed ? Json(*h.seed) : Json(nullptr)},
              {"scene", h.scene},
              {"overrides", h.overrides},
              {"level", h.level},
              {"timeScale", h.timeScale},
              {"size", {h.width, h.height}},
              {"store", store},
              {"record", h.record},
              {"random", h.random}};
    // dump() without an indent stays on one line and escapes newlines inside strings, which the
    // line-based reader depends on.
    out_ << ReplayFile::kMagic << "\n" << head.dump() << "\n";
    run_ = {};
    frames_ = 0;
    return static_cast<bool>(out_);
}

// Writes the held quiet frames as one line. With none held it writes nothing, as read refuses an
// empty run; clearing the steps makes frame() take a new start step.
void ReplayWriter::flushRun() {
    if (run_.steps.empty()) return;
    Json steps = Json::array();
    for (std::uint8_t s : run_.steps) steps.push_back(static_cast<int>(s));
    out_ << Json{{"t", "run"}, {"at", run_.at}, {"steps", steps}}.dump() << "\n";
    run_.steps.clear();
}

// The value of at must be the total of steps before this frame; it is not checked here, but read
// refuses a mismatch. Quiet frames of 1, 0 and 2 steps from step 40 become one run at 40, and the
// next line starts at 43.
void ReplayWriter::frame(long long at, int steps, const ReplayInput& in) {
    ++frames_;
    if (in.empty()) {
        if (run_.steps.empty()) run_.at = at;
        run_.steps.push_back(static_cast<std::uint8_t>(steps));
        // read refuses a longer run, so a full one is written at once and the next quiet frame
        // starts another.
        if (run_.steps.size() == ReplayFile::kMaxRun) flushRun();
        return;
    }
    // The held run must come first, because this frame's at already counts its steps.
    flushRun();
    Json j{{"t", "input"}, {"at", at}, {"steps", steps}};
    if (in.pointerSet) j["pointer"] = {in.screen.x, in.screen.y, in.world.x, in.world.y, in.held, in.over};
    if (in.pressed) j["press"] = true;
    if (!in.keys.empty()) j["keys"] = in.keys;
    if (in.lastKey) j["key"] = {*in.lastKey, in.lastScancode, in.lastAlt};
    if (in.focusLost) j["focus"] = true;
    if (!in.clicks.empty()) j["clicks"] = in.clicks;
    if (!in.slides.empty()) {
        // Made an array first, so each pair goes in as [path, value]; on an object, a braced
        // string and value would be added as a member.
        Json s = Json::array();
        for (const auto& [p, v] : in.slides) s.push_back({p, v});
        j["slides"] = s;
    }
    out_ << j.dump() << "\n";
}

// Expects a positive multiple of 50, as read demands: step 100 is written as second 2.
void ReplayWriter::hash(long long at, std::uint64_t value) {
    flushRun();
    out_ << Json{{"t", "hash"}, {"at", at}, {"second", at / 50}, {"hash", ReplayFile::hex(value)}}.dump() << "\n";
}

bool ReplayWriter::close(long long endStep) {
    // Closing a writer that is not open counts as success and writes nothing.
    if (!out_.is_open()) return true;
    flushRun();
    out_ << Json{{"t", "end"}, {"at", endStep}, {"frames", frames_}}.dump() << "\n";
    // Pushes buffered bytes out before the state is read, so a write that fails only now still
    // makes the result false.
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    return ok;
}

}  // namespace app
