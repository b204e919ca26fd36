/*
 * Turns the battles of a run into replay records by standing around World::frame. sceneLoaded
 * takes a snapshot of the starting state, begin opens a file for it, frame writes input and
 * hashes, and finish closes the file. A scene can change in the middle of a frame, so while
 * inFrame_ is set, closing and opening are only noted in closeAfterFrame_ and pending_, and frame
 * carries them out once the world returns, closing first. Steps in a record count from start_, the
 * world's step count when the record was opened.
 */
#include "BattleRecorder.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>

#include "StateHash.h"
#include "core/GameDataCodec.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/RenderLayer.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "platform/SettingsStore.h"

namespace app {

namespace {
constexpr long long kStepsPerHash = 50;  // one game second
}

const std::vector<std::string>& BattleRecorder::storedKeys() {
    // sceneLoaded copies those of these that have a value into the header; a setting a battle
    // comes to depend on has to be added here to be in the record.
    static const std::vector<std::string> keys{
        "key.hire1", "key.hire2", "key.hire3", "key.hire4", "key.hire5", "key.squad", "key.tank", "key.plane",
        "key.menu", "key.speed", "key.music", "uiScale", "pauseOnFocusLoss", "musicVolume", "sfxVolume",
        "hero0State", "hero1State", "hero2State", "hero3State", "hero4State", "cystalnum", "nSuperBox",
        "levelPassed", "sound", "sfx", "isAds", "adsLoadFails", "leaderboardId", "storePublicKey"};
    return keys;
}

BattleRecorder::BattleRecorder(std::string path, eng::World& world, core::GameSession& session, plat::SettingsStore& store,
                               eng::UiSystem& ui, eng::Log& log, std::optional<std::uint64_t> seed)
    : path_(std::move(path)), world_(world), session_(session), store_(store), ui_(ui), log_(log, "replay"), seed_(seed) {}

// Does nothing when the record is already closed. Otherwise it reads the world's step count, so
// the world must outlive the recorder.
BattleRecorder::~BattleRecorder() { finish(); }

void BattleRecorder::sceneLoaded(eng::World& world) {
    if (writer_.isOpen()) {
        // The frame under way still has its input and step count to write to the old record.
        if (inFrame_) closeAfterFrame_ = true;
        else finish();
    }
    if (world.sceneName() != kBattleScene) {
        // Words noted for another scene must not reach a later battle.
        loadWords_.clear();
        return;
    }
    // The hub reads the stored progress into the record when it is made; made here, it has done so
    // before the snapshot, as a replay makes it at the same point.
    core::GameManager::getInstance(world);
    ReplayHeader h;
    h.version = ReplayFile::buildVersion();
    h.seed = seed_;
    h.scene = loadWords_.empty() ? std::string(kBattleScene) : loadWords_[0];
    h.overrides = runOverrides_;
    // The first word is the scene; the rest follow the run's own overrides, in that order.
    for (std::size_t i = 1; i < loadWords_.size(); ++i) h.overrides.push_back(loadWords_[i]);
    loadWords_.clear();
    h.record = core::GameDataCodec::toJson(session_);
    h.level = session_.record.cLevel;
    h.random = world.random().state();
    h.timeScale = world.timeScale();
    const eng::Viewport v = world.camera().viewport();
    h.width = std::clamp(v.width, 16, 8192);
    h.height = std::clamp(v.height, 16, 8192);
    for (const std::string& k : storedKeys()) {
        // Tried as a number first and as text only if that fails. A key with neither is left out
        // of the header.
        if (auto i = store_.getInt(k)) h.store[k] = *i;
        else if (auto s = store_.getString(k)) h.store[k] = *s;
    }
    // Opening now would replace start_ and use the writer while the old record may still be open.
    if (inFrame_) pending_ = std::move(h);
    else begin(std::move(h));
}

void BattleRecorder::recordToFolder(std::string folder, StampSource stamp) {
    // A folder that is not empty switches nextPath to stamped names and makes begin prune. The
    // stamp function must be callable, as nextPath calls it for every battle.
    folder_ = std::move(folder);
    stamp_ = std::move(stamp);
}

std::vector<std::string> BattleRecorder::folderRecords(const std::string& folder) {
    namespace fs = std::filesystem;
    // Group 1 is the stamp and group 3 the number after the level. "20250101-120000-level3-2.rec"
    // is level 3, second file; "20250101-120000-level-2.rec" is level -2 with no number, since a
    // digit must follow the level's optional minus.
    static const std::regex name("([0-9]{8}-[0-9]{6})-level-?[0-9]+(-([0-9]{1,3}))?\\.rec");
    // The stamp leads the name, so the names sort by time; within a second by the "-2", "-3" ...
    std::vector<std::pair<std::pair<std::string, int>, std::string>> found;
    std::error_code ec;
    // The error code form throws nothing: a folder that is missing or unreadable gives an empty
    // list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        std::smatch m;
        if (!std::regex_match(n, m, name) || !it->is_regular_file(ec)) continue;
        // The number is compared as a number, so "-10" comes after "-9", and a name without one
        // counts as 1, before "-2". At most three digits match, so stoi cannot overflow.
        found.push_back({{m[1].str(), m[3].matched ? std::stoi(m[3].str()) : 1}, it->path().string()});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::string BattleRecorder::nextPath(int level) {
    // begin has already raised battles_, so the first battle gets the plain path and the second
    // gets ".2".
    if (folder_.empty()) return battles_ == 1 ? path_ : path_ + "." + std::to_string(battles_);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string base = (fs::path(folder_) / (stamp_() + "-level" + std::to_string(level))).string();
    std::string path = base + ".rec";
    // Stops at "-999", the largest number folderRecords recognises.
    for (int n = 2; fs::exists(path, ec) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".rec";
    return path;
}

void BattleRecorder::pruneFolder() {
    const std::vector<std::string> records = folderRecords(folder_);
    if (records.size() <= kKeptInFolder) return;
    // The list is oldest first, so with 22 records and 20 kept, indexes 0 and 1 are removed. A
    // failed removal is logged and the others still go.
    for (std::size_t i = 0; i + kKeptInFolder < records.size(); ++i) {
        std::error_code ec;
        if (!std::filesystem::remove(records[i], ec)) log_.warning("record: cannot remove the old record " + records[i]);
    }
}

void BattleRecorder::begin(ReplayHeader header) {
    // Raised even when the open below fails, so the battle numbers in names and log lines still
    // count every battle.
    ++battles_;
    const std::string path = nextPath(header.level);
    std::string error;
    if (!writer_.open(path, header, error)) {
        log_.error("record: " + error + "; this battle is not recorded");
        return;
    }
    start_ = world_.stepCount();
    // Makes the first frame of each record write the pointer in full.
    pointer_.reset();
    written_.push_back(path);
    // Comes after the open, so a battle that cannot be recorded costs no older record.
    if (!folder_.empty()) pruneFolder();
    log_.info("record: battle " + std::to_string(battles_) + " to " + path);
}

void BattleRecorder::finish() {
    if (!writer_.isOpen()) return;
    // The writer gets the battle's length in steps, counted from its start.
    if (!writer_.close(world_.stepCount() - start_)) log_.error("record: a write to the record failed; it is cut short");
}

// Must run before World::frame, so that it holds the input that frame is about to use.
ReplayInput BattleRecorder::capture() {
    const eng::Input& in = world_.input();
    ReplayInput r;
    const bool moved = !pointer_ || pointer_->screen.x != in.pointerScreen.x || pointer_->screen.y != in.pointerScreen.y ||
                       pointer_->world.x != in.pointerWorld.x || pointer_->world.y != in.pointerWorld.y ||
                       pointer_->held != in.pointerHeld || pointer_->over != in.pointerOver;
    r.screen = in.pointerScreen;
    r.world = in.pointerWorld;
    r.held = in.pointerHeld;
    r.over = in.pointerOver;
    if (moved) {
        r.pointerSet = true;
        pointer_ = r;
    }
    r.pressed = in.pointerWentDown();
    r.focusLost = in.focusLost();
    const auto& last = in.lastKey();
    // The last key is stored apart, with its scancode and alt state, so it is left out of this
    // list.
    for (const std::string& k : in.keysDown())
        if (!last || k != last->name) r.keys.push_back(k);
    // Gives the same keys the same order in the record, whatever order the input lists them in.
    std::sort(r.keys.begin(), r.keys.end());
    if (last) {
        r.lastKey = last->name;
        r.lastScancode = last->scancode;
        r.lastAlt = last->alt;
    }
    // Clicks and slides are stored by object path, not by id; those whose object no longer exists
    // are skipped.
    for (eng::ObjectId id : ui_.queuedClicks())
        if (const eng::GameObject* o = world_.get(id)) r.clicks.push_back(StateHash::pathOf(world_, *o));
    for (const auto& [id, value] : ui_.queuedSlides())
        if (const eng::GameObject* o = world_.get(id)) r.slides.emplace_back(StateHash::pathOf(world_, *o), value);
    return r;
}

void BattleRecorder::frame(double realSeconds, int stepLimit) {
    if (!writer_.isOpen()) {
        // Set here too, so that a battle loaded during an unrecorded frame also waits in pending_.
        inFrame_ = true;
        world_.frame(realSeconds, stepLimit);
        inFrame_ = false;
    } else {
        const ReplayInput input = capture();
        const long long at = world_.stepCount() - start_;
        // Steps left to the next whole second: at step 130 it is 50 - 30 = 20, ending at 150; at
        // 150 it is a full 50.
        const int toSecond = static_cast<int>(kStepsPerHash - at % kStepsPerHash);
        inFrame_ = true;
        // A negative limit means the caller set none; otherwise the smaller of the two holds.
        world_.frame(realSeconds, stepLimit < 0 ? toSecond : std::min(stepLimit, toSecond));
        inFrame_ = false;
        const long long ran = world_.stepCount() - start_ - at;
        writer_.frame(at, static_cast<int>(ran), input);
        const long long now = at + ran;
        // A frame that ran no steps would write the hash of the same step twice. After a scene
        // change the world no longer holds the battle being recorded.
        if (ran > 0 && now % kStepsPerHash == 0 && !closeAfterFrame_) writer_.hash(now, StateHash::of(world_, session_, now));
    }
    // Has to come before the pending battle begins, because both use the same writer and finish
    // still needs the old start_.
    if (closeAfterFrame_) {
        closeAfterFrame_ = false;
        finish();
    }
    if (pending_) {
        ReplayHeader h = std::move(*pending_);
        pending_.reset();
        begin(std::move(h));
    }
}

}  // namespace app
