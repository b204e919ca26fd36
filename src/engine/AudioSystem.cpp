#include "engine/AudioSystem.h"

#include <algorithm>
#include <cmath>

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

void AudioSystem::setMasterVolume(float v) { masterVolume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSystem::setCategoryVolume(AudioCategory c, float v) {
    categoryVolume_[static_cast<std::size_t>(c)] = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::lateUpdate(World& world, double) {
    backend_->advance(world.frameSeconds());
    sync(world);
}

void AudioSystem::sceneLoaded(World& world) { sync(world); }

void AudioSystem::sync(World& world) {
    // Sounds of players that are gone.
    std::erase_if(voices_, [this, &world](const Tracked& t) {
        if (t.source.get(world)) return false;
        backend_->stop(t.voice);
        return true;
    });

    // Requests and volumes of every player, inactive objects included (they may have just stopped).
    world.objectsWith(ComponentKind::audioSource, players_);
    for (ObjectId id : players_)
        if (GameObject* o = world.get(id))
            for (const auto& c : o->components())
                if (auto* s = GameObject::as<AudioSource>(c.get())) apply(*s);

    // Sounds that have ended.
    std::erase_if(voices_, [this, &world](const Tracked& t) {
        if (backend_->isPlaying(t.voice)) return false;
        if (AudioSource* s = t.source.get(world); s && s->voice_ == t.voice) {
            s->voice_ = AudioBackend::kNoVoice;
            s->playing_ = false;
        }
        backend_->stop(t.voice);
        return true;
    });
}

void AudioSystem::apply(AudioSource& s) {
    if (!s.clip_ && !s.clipPath_.empty()) s.clip_ = clips_.load(s.clipPath_);
    const AudioSource::Command command = std::exchange(s.command_, AudioSource::Command::none);
    if (command != AudioSource::Command::none && s.voice_ != AudioBackend::kNoVoice) {
        backend_->stop(s.voice_);
        s.voice_ = AudioBackend::kNoVoice;  // the tracked entry goes as ended below
    }
    if (command == AudioSource::Command::start) startVoice(s);
    if (s.voice_ != AudioBackend::kNoVoice) {
        const float v = outputVolume(s);
        if (v != s.sentVolume_) {
            backend_->setVolume(s.voice_, v);
            s.sentVolume_ = v;
        }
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
    voices_.push_back({s.ref(), s.voice_});
}

}  // namespace eng
