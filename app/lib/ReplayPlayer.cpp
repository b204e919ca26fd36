/*
 * Feeds a recorded battle back into a live world and stops at the first mismatch. begin() restores
 * the recorded state and must run before the first next(), since step() counts from the world step
 * noted there. After that each next() takes one unit off the entry list: a frame with input, one
 * frame of a run, or a hash to compare. Frames go through run(), which hands the input to the
 * world and limits it to the recorded steps. A mismatch goes through differs(), which sets the
 * verdict and status that the caller reads once next() returns false.
 */
#include "ReplayPlayer.h"

#include "StateHash.h"
#include "core/GameDataCodec.h"
#include "core/GameManager.h"
#include "core/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputText.h"
#include "engine/KeyNames.h"
#include "engine/Random.h"
#include "engine/SceneOverride.h"
#include "engine/UiSystem.h"
#include "engine/World.h"
#include "platform/SettingsStore.h"

namespace app {

namespace {
constexpr double kIdleFrameSeconds = 1.0 / 60.0;  // a frame that ran no step: one headless frame
constexpr double kLeastScale = 0.05;              // the least time scale a paused frame's input may set
}

// The player owns the record but keeps references to the world, session and UI, so those three
// must outlive it.
ReplayPlayer::ReplayPlayer(ReplayFile file, eng::World& world, core::GameSession& session, eng::UiSystem& ui)
    : file_(std::move(file)), world_(world), session_(session), ui_(ui) {}

// Static, so it can run before a player exists. Keys the header does not name keep what the store
// already holds. Anything that is not a string is taken as an int, so the header's values must
// already be whole numbers or strings.
void ReplayPlayer::prepareStore(const ReplayFile& file, plat::SettingsStore& store) {
    for (const auto& [key, value] : file.header.store) {
        if (value.is_string()) store.setString(key, value.get<std::string>());
        else store.setInt(key, value.get<int>());
    }
}

void ReplayPlayer::begin() {
    const ReplayHeader& h = file_.header;
    auto fail = [&](const std::string& why) {
        throw ReplayError(eng::InputText::line("replay " + eng::InputText::quoted(h.scene) + ": " + why));
    };
    auto applyRecord = [&] {
        for (const auto& [field, value] : h.record.items()) {
            try {
                core::GameDataCodec::setField(session_, field, value);
            } catch (const std::invalid_argument& e) {
                fail(std::string("the recorded game record: ") + e.what());
            }
        }
    };
    // Overrides are parsed before the world is touched, so a malformed one throws with the camera,
    // the session and the scene still as they were.
    std::vector<eng::SceneOverride> overrides;
    for (const std::string& o : h.overrides) {
        try {
            overrides.push_back(eng::SceneOverride::parse(o));
        } catch (const std::invalid_argument& e) {
            fail(std::string("an override: ") + e.what());
        }
    }
    world_.camera().setOutputSize(h.width, h.height);
    applyRecord();
    try {
        world_.loadSceneNow(h.scene, overrides);
    } catch (const std::exception& e) {
        fail(std::string("the battle's scene does not load: ") + e.what());
    }
    // The hub, made by this load, read the stored progress over the record: the record holds.
    core::GameManager::getInstance(world_);
    applyRecord();
    // Restored after the load, so that numbers drawn while the scene was being built do not shift
    // the battle's sequence.
    if (!world_.random().restore(h.random)) fail("the recorded random state is not one");
    world_.setTimeScale(h.timeScale);
    world_.input().beginFrame();
    // The world's step counter need not be zero here. With 130 steps already counted, start_ is
    // 130 and step() reads 0 at the battle's start, which is how the record numbers its steps.
    start_ = world_.stepCount();
    if (file_.entries.empty() && file_.endStep == 0) {
        done_ = true;
        verdict_ = "replay ok: 0 hashes equal";
    }
}

long long ReplayPlayer::step() const { return world_.stepCount() - start_; }

// Gives the time for pacing alone; run() works out its own. A hash entry gives 0, because checking
// it runs no frame. Two steps at time scale 2 give 2 * 0.02 / 2 = 0.02 real seconds, and a paused
// world counts as scale 1 to avoid dividing by zero.
double ReplayPlayer::nextFrameSeconds() const {
    if (entry_ >= file_.entries.size()) return kIdleFrameSeconds;
    int steps = 0;
    if (const auto* f = std::get_if<ReplayFrame>(&file_.entries[entry_])) steps = f->steps;
    else if (const auto* r = std::get_if<ReplayRun>(&file_.entries[entry_])) steps = r->steps[inRun_];
    else return 0;
    const double scale = world_.timeScale() > 0 ? world_.timeScale() : 1.0;
    return steps > 0 ? steps * eng::kStepSeconds / scale : kIdleFrameSeconds;
}

// The callers in run() and next() pass step() / 50 + 1, the game second in progress: at step 120
// that is 2 + 1 = 3, the second whose hash would come due at step 150.
void ReplayPlayer::differs(long long second, const std::string& why) {
    done_ = true;
    status_ = kDiffersStatus;
    verdict_ = eng::InputText::line("replay differs at second " + std::to_string(second) + ": " + why + " (" +
                                    std::to_string(hashesEqual_) + " hashes equal before it)");
}

// A null input means a frame from a run. The pointer, keys and queued UI actions must be in place
// before world_.frame(), which is where the frame takes place.
void ReplayPlayer::run(int steps, const ReplayInput* input) {
    eng::Input& in = world_.input();
    if (input) {
        if (input->pointerSet) {
            in.pointerScreen = input->screen;
            in.pointerWorld = input->world;
            in.pointerHeld = input->held;
            in.pointerOver = input->over;
        }
        // The press lands at the pointer's current place. The record holds a position just for
        // frames where it changed, so the block above must come first, and without it the last one
        // replayed still stands.
        if (input->pressed) in.pressPointer(in.pointerScreen, in.pointerWorld);
        for (const std::string& k : input->keys) in.pressKey(k, eng::KeyNames::scancodeOf(k));
        // The last key goes in after the others and brings its recorded scancode and Alt state;
        // the others get their scancode looked up by name.
        if (input->lastKey) in.pressKey(*input->lastKey, input->lastScancode, input->lastAlt);
        if (input->focusLost) in.loseFocus();
        // Objects are found by path because ids belong to the running world. A path that finds
        // nothing queues nothing.
        for (const std::string& p : input->clicks)
            if (eng::GameObject* o = world_.findByPath(p)) ui_.queueClick(o->id());
        for (const auto& [p, v] : input->slides)
            if (eng::GameObject* o = world_.findByPath(p)) ui_.queueSlide(o->id(), v);
    }
    const long long before = world_.stepCount();
    // Enough game time for the steps, and the limit that stops at them exactly; a frame that ran
    // none stays at none whatever time it stands for. The scale that counts is the one after the
    // frame's input (a click on the start menu's play button ends its pause in the frame it lands
    // in): a frame that begins paused gets time enough for any scale from kLeastScale, and the limit
    // still holds it to the recorded steps.
    const double scale = world_.timeScale() > 0 ? world_.timeScale() : kLeastScale;
    // The tiny surplus keeps rounding from leaving the last step just short of its time. Three
    // steps in a frame that begins paused get about 0.06 / 0.05 = 1.2 seconds, and the limit
    // passed to frame() still stops them at three.
    const double seconds = steps > 0 ? (steps * eng::kStepSeconds + 1e-7) / scale : kIdleFrameSeconds;
    world_.frame(seconds, steps);
    const long long ran = world_.stepCount() - before;
    // Falling short while the world is paused gets its own message; any other unequal count, such
    // as 1 step where 2 were recorded, takes the next branch. The scene is compared last, and
    // "Game" is accepted beside the recorded one.
    if (ran < steps && world_.timeScale() <= 0)
        differs(step() / 50 + 1, "time stands still at step " + std::to_string(before - start_) + ", where the record ran " +
                                     std::to_string(steps) + " steps");
    else if (ran != steps)
        differs(step() / 50 + 1, "the frame at step " + std::to_string(before - start_) + " ran " + std::to_string(ran) +
                                     " steps, the record " + std::to_string(steps));
    else if (world_.sceneName() != file_.header.scene && world_.sceneName() != "Game")
        differs(step() / 50 + 1, "the battle's scene gave way to " + eng::InputText::quoted(world_.sceneName()));
}

// Call until it returns false. The call that plays the last entry still returns true if nothing
// differed, and the one after it compares the end step and writes the verdict.
bool ReplayPlayer::next() {
    if (done_) return false;
    if (entry_ >= file_.entries.size()) {
        if (step() != file_.endStep)
            differs(step() / 50 + 1, "the replay ends at step " + std::to_string(step()) + ", the record at " +
                                         std::to_string(file_.endStep));
        else {
            done_ = true;
            verdict_ = "replay ok: " + std::to_string(hashesEqual_) + " hashes equal";
        }
        return false;
    }
    const ReplayFile::Entry& e = file_.entries[entry_];
    if (const auto* f = std::get_if<ReplayFrame>(&e)) {
        ++entry_;
        run(f->steps, &f->input);
    } else if (const auto* r = std::get_if<ReplayRun>(&e)) {
        // A run of three frames takes three calls, with entry_ moving on after the third. The
        // element is read before the length is compared, so a run needs at least one frame.
        run(r->steps[inRun_], nullptr);
        if (++inRun_ == r->steps.size()) {
            inRun_ = 0;
            ++entry_;
        }
    } else {
        const auto& h = std::get<ReplayHash>(e);
        ++entry_;
        // The step is part of the hashed data, so a wrong step would spoil the hash too. It is
        // therefore tested first, which gives the more telling message.
        const std::uint64_t now = StateHash::of(world_, session_, step());
        if (step() != h.at)
            differs(h.second, "the record hashes step " + std::to_string(h.at) + ", the replay stands at " + std::to_string(step()));
        else if (now != h.hash)
            differs(h.second, "the state hash is " + ReplayFile::hex(now) + ", the record's " + ReplayFile::hex(h.hash));
        else
            ++hashesEqual_;
    }
    return !done_;
}

}  // namespace app
