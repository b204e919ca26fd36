#include "engine/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace eng {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetsDir, Log& log)
    : backend_(std::move(backend)), clips_(*backend_, std::move(assetsDir), log), log_(log, "audio") {}

AudioSystem::~AudioSystem() {
    backend_->stopAll();
    clips_.clear();
}

void AudioSystem::setMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
    volumesChanged_ = true;
}

void AudioSystem::setCategoryVolume(AudioCategory c, float v) {
    categoryVolume_[static_cast<std::size_t>(c)] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    volumesChanged_ = true;
}

void AudioSystem::lateUpdate(World& world, double) {
    backend_->advance(world.frameSeconds());
    sync(world);
}

void AudioSystem::sceneLoaded(World& world) { sync(world); }

void AudioSystem::sync(World& world) {
    // Sounds of players that are gone, or that belong to another world.
    if (synced_ != &world) stopOthersThan(world);
    synced_ = &world;
    world.audioQueue().takeLeftVoices(voiceNews_);
    for (AudioBackend::Voice v : voiceNews_)
        if (voices_.erase(v) != 0) backend_->stop(v);

    // Requests, volumes and clip paths of the players that reported, inactive objects included
    // (they may have just stopped).
    world.audioQueue().takeSources(pending_);
    for (AudioSource* s : pending_) s->queueSlot_ = AudioSourceQueue::kNoSlot;
    putInSceneOrder(world);
    for (AudioSource* s : pending_) apply(*s);
    if (std::exchange(volumesChanged_, false))
        for (auto& [voice, t] : voices_)
            if (!t.ref.isNone()) sendVolume(*t.source);

    // The sounds that have ended. A player that went took its sound's entry with it above; the
    // ref is asked all the same, for a world that went whole without a last sync.
    voiceNews_.clear();
    backend_->takeEnded(voiceNews_);
    for (AudioBackend::Voice v : voiceNews_) {
        const auto it = voices_.find(v);
        if (it == voices_.end()) continue;
        if (!it->second.ref.isNone()) {
            AudioSource& s = *it->second.source;
            if (s.voice_ == v) {
                s.voice_ = AudioBackend::kNoVoice;
                s.playing_ = false;
            }
        }
        voices_.erase(it);
    }
}

void AudioSystem::stopOthersThan(World& world) {
    std::erase_if(voices_, [this, &world](const auto& entry) {
        const Tracked& t = entry.second;
        if (!t.ref.isNone() && &t.source->world() == &world) return false;
        backend_->stop(entry.first);
        return true;
    });
}

void AudioSystem::putInSceneOrder(World& world) {
    if (pending_.size() < 2) return;
    struct Placed {
        std::size_t object;     // rank in scene order
        std::size_t component;  // index among the object's components
        AudioSource* source;
    };
    const GameObject* first = &pending_.front()->gameObject();
    const bool oneObject = std::all_of(pending_.begin(), pending_.end(),
                                       [first](const AudioSource* s) { return &s->gameObject() == first; });
    if (oneObject && putInComponentOrder(*first)) return;
    std::vector<Placed> placed;
    placed.reserve(pending_.size());
    if (!oneObject) world.objectsWith(ComponentKind::audioSource, players_);
    for (AudioSource* s : pending_) {
        std::size_t rank = 0;
        if (!oneObject) {
            const auto it = std::find(players_.begin(), players_.end(), s->objectId());
            rank = static_cast<std::size_t>(it - players_.begin());  // not in a tree: after the rest
        }
        placed.push_back({rank, 0, s});
    }
    // Objects together, each object's players by address, to find their places in one pass.
    auto component = [](const Placed& p) { return static_cast<const Component*>(p.source); };
    auto holder = [](const Placed& p) { return &p.source->gameObject(); };
    std::sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
        if (a.object != b.object) return a.object < b.object;
        if (holder(a) != holder(b)) return std::less<>()(holder(a), holder(b));
        return std::less<>()(component(a), component(b));
    });
    for (std::size_t from = 0; from < placed.size();) {
        const GameObject& object = placed[from].source->gameObject();
        std::size_t to = from + 1;
        while (to < placed.size() && &placed[to].source->gameObject() == &object) ++to;
        // From both ends at once: the players that report are mostly the newest (a sound started)
        // or the oldest (trimmed, which stops them).
        const auto& components = object.components();
        const std::size_t n = components.size();
        std::size_t left = to - from;
        auto place = [&](std::size_t index) {
            const Component* c = components[index].get();
            const auto end = placed.begin() + static_cast<std::ptrdiff_t>(to);
            const auto it = std::lower_bound(placed.begin() + static_cast<std::ptrdiff_t>(from), end, c,
                                             [&](const Placed& p, const Component* q) { return std::less<>()(component(p), q); });
            if (it == end || component(*it) != c) return;
            it->component = index;
            --left;
        };
        for (std::size_t i = 0; left > 0 && i < n - i; ++i) {
            place(i);
            if (left > 0 && n - 1 - i != i) place(n - 1 - i);
        }
        from = to;
    }
    std::sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
        if (a.object != b.object) return a.object < b.object;
        if (holder(a) != holder(b)) return std::less<>()(holder(a), holder(b));  // only off the trees
        return a.component < b.component;
    });
    for (std::size_t i = 0; i < placed.size(); ++i) pending_[i] = placed[i].source;
}

bool AudioSystem::putInComponentOrder(const GameObject& object) {
    for (AudioSource* s : pending_) s->placing_ = true;
    const auto& components = object.components();
    const auto& kinds = object.componentKinds();
    const std::size_t n = components.size();
    std::size_t left = pending_.size();
    placedFront_.clear();
    placedBack_.clear();
    auto take = [&](std::size_t index, std::vector<AudioSource*>& into) {
        if (!(kinds[index] & kindBit(AudioSource::kKind.kind))) return;  // no other component is visited
        auto* s = static_cast<AudioSource*>(components[index].get());
        if (!s->placing_) return;
        s->placing_ = false;
        into.push_back(s);
        --left;
    };
    // From both ends at once: the players that report are mostly the newest (a sound started) or
    // the oldest (trimmed, which stops them).
    for (std::size_t i = 0; left > 0 && i < n - i; ++i) {
        take(i, placedFront_);
        if (left > 0 && n - 1 - i != i) take(n - 1 - i, placedBack_);
    }
    if (left > 0) {
        for (AudioSource* s : pending_) s->placing_ = false;
        return false;
    }
    pending_.assign(placedFront_.begin(), placedFront_.end());
    pending_.insert(pending_.end(), placedBack_.rbegin(), placedBack_.rend());
    return true;
}

void AudioSystem::apply(AudioSource& s) {
    if (!s.clip_ && !s.clipPath_.empty()) s.clip_ = clips_.load(s.clipPath_);
    const AudioSource::Command command = std::exchange(s.command_, AudioSource::Command::none);
    if (command != AudioSource::Command::none && s.voice_ != AudioBackend::kNoVoice) {
        backend_->stop(s.voice_);
        voices_.erase(s.voice_);
        s.voice_ = AudioBackend::kNoVoice;
    }
    if (command == AudioSource::Command::start) startVoice(s);
    sendVolume(s);
}

void AudioSystem::sendVolume(AudioSource& s) {
    if (s.voice_ == AudioBackend::kNoVoice) return;
    const float v = outputVolume(s);
    if (v != s.sentVolume_) {
        backend_->setVolume(s.voice_, v);
        s.sentVolume_ = v;
    }
}

void AudioSystem::startVoice(AudioSource& s) {
    if (!s.clip_) {
        s.playing_ = false;
        return;
    }
    const float v = outputVolume(s);
    s.voice_ = backend_->play(*s.clip_, s.loop_, v);
    s.sentVolume_ = v;
    if (s.voice_ == AudioBackend::kNoVoice) {
        s.playing_ = false;
        if (!warnedNoVoice_)  // once: a burst of effects over the channel limit would flood the log
            log_.warning("audio: cannot play '" + s.clip_->name() + "' on '" + s.gameObject().path() +
                         "' (no free channel, or a clip of another back end)");
        warnedNoVoice_ = true;
        return;
    }
    voices_.emplace(s.voice_, Tracked{&s, s.ref()});
}

}  // namespace eng
