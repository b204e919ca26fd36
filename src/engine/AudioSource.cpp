/*
 * Keeps a player's settings and records what it wants played, without calling the back end. play()
 * and stop() change playing_ at once and leave a single pending command; report() queues the
 * player with its world, and the audio system's next sync takes it from there, frees its slot and
 * carries the command out. voice_ and sentVolume_ are written by that system and only read here,
 * so they show the state as of the last sync.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioClip.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/World.h"

namespace eng {

// self_ is what keeps the token alive; when the player is destroyed, the weak pointers in its refs
// expire.
AudioSource::AudioSource() : self_(std::make_shared<AudioSource* const>(this)) { addKind(kKind.kind); }

AudioSource::~AudioSource() {
    // Only a player that reported has a world to tell (it reports once attached, and a player with
    // a sound has reported). Its sound is stopped by the audio system at its next sync.
    if (queueSlot_ != AudioSourceQueue::kNoSlot) world().audioQueue().drop(queueSlot_);
    if (voice_ != AudioBackend::kNoVoice) world().audioQueue().voiceLeft(voice_);
}

void AudioSource::report() {
    // A player already queued keeps its slot, so play() twice before a sync is one entry with the
    // latest command.
    if (queueSlot_ == AudioSourceQueue::kNoSlot) queueSlot_ = world().audioQueue().add(*this);
}

void AudioSource::load(const Json& d, LoadContext&) {
    LoadContext::checkKeys(d, {"clip", "loop", "volume", "playOnAwake", "minDistance", "maxDistance", "rollOff", "category"});
    std::string path;
    readField(d, "clip", path);
    if (d.contains("clip") && path.empty()) throw FieldError("clip", "expected a resource path such as \"sound\\\\name\"");
    if (!path.empty()) setClipPath(std::move(path));
    readField(d, "loop", loop_);
    readField(d, "playOnAwake", playOnAwake_);
    float v = volume_;
    readField(d, "volume", v);
    if (v < 0 || v > 1) throw FieldError("volume", "expected 0..1");
    volume_ = v;
    // Both distances are read before the pair is checked: on a new player, minDistance 600 alone
    // fails, as maxDistance is still 500.
    float lo = minDistance_, hi = maxDistance_;
    readField(d, "minDistance", lo);
    readField(d, "maxDistance", hi);
    if (lo < 0) throw FieldError("minDistance", "must be 0 or more");
    if (hi < lo) throw FieldError("maxDistance", "must be at least minDistance");
    minDistance_ = lo;
    maxDistance_ = hi;
    if (d.contains("rollOff")) {
        const Json& r = d["rollOff"];
        if (r == "linear") rollOff_ = AudioRollOff::linear;
        else if (r == "logarithmic") rollOff_ = AudioRollOff::logarithmic;
        else throw FieldError("rollOff", "expected \"linear\" or \"logarithmic\"");
    }
    if (d.contains("category")) {
        const Json& c = d["category"];
        if (c == "music") category_ = AudioCategory::music;
        else if (c == "effects") category_ = AudioCategory::effects;
        else throw FieldError("category", "expected \"music\" or \"effects\"");
    }
}

void AudioSource::onActivated() {
    if (playOnAwake_) play();
}

void AudioSource::onDeactivated() { stop(); }

Json AudioSource::inspect() const {
    Json clip = clip_ ? Json(clip_->name()) : clipPath_.empty() ? Json(nullptr) : Json(clipPath_);
    // "heard": the volume the playing sound was last given (category and master volume included).
    Json heard = voice_ != AudioBackend::kNoVoice && sentVolume_ >= 0 ? Json(sentVolume_) : Json(nullptr);
    return {{"clip", clip}, {"loop", loop_}, {"volume", volume_}, {"isPlaying", playing_},
            {"category", category_ == AudioCategory::music ? "music" : "effects"}, {"heard", heard}};
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    // The audio system loads the path whenever clip_ is null, so a path left here would bring the
    // old clip back after setClip(nullptr).
    clipPath_.clear();
}

void AudioSource::setClipPath(std::string resourcePath) {
    clipPath_ = std::move(resourcePath);
    // The path is looked up only while clip_ is null.
    clip_.reset();
    report();  // the audio system looks the clip up at its next sync, played or not
}

void AudioSource::setVolume(float v) {
    const float was = volume_;
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // Without a voice there is nothing to update: a later start reads volume_ itself.
    if (volume_ != was && voice_ != AudioBackend::kNoVoice) report();  // the sound playing hears it
}

void AudioSource::setMinDistance(float d) {
    minDistance_ = std::max(d, 0.0f);
    // Raising the minimum pushes the maximum up: 600 against a maximum of 500 makes both 600.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::setMaxDistance(float d) { maxDistance_ = std::max(d, minDistance_); }

Vec3 AudioSource::position() const { return gameObject().position(); }

void AudioSource::play() {
    if (!clip_ && clipPath_.empty()) return;
    playing_ = true;
    // Replaces a stop still waiting; the sync ends the old voice before starting the new one.
    command_ = Command::start;
    report();
}

void AudioSource::stop() {
    playing_ = false;
    // With no voice yet, a play() not yet synced is simply cancelled; the player may stay queued
    // with nothing to send.
    command_ = voice_ != AudioBackend::kNoVoice ? Command::stop : Command::none;
    if (command_ == Command::stop) report();
}

AudioSourceRef AudioSource::ref() const { return AudioSourceRef(objectId(), self_); }

void registerAudioComponents(ComponentTypes& types) { types.add<AudioSource>("AudioSource"); }

}  // namespace eng
