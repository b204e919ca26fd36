#pragma once
// The world's audio: owns the back end and the clip cache, and once a frame (after update) keeps
// the back end in step with every audio player: real time passes (the frame's real length, so
// sounds go on at any time scale, paused included), players asked to play or stop are started or
// stopped, volumes are sent, and players whose sound has ended stop reading as playing. A sound
// whose player is gone (component removed, object removed, scene changed) is stopped.
//
// The work of a sync follows what changed, not the number of players or of sounds playing: the
// sounds whose players went (the world's AudioSourceQueue has their voices), the players that asked
// for something since the last sync (a play, a stop, a new volume, a clip; the same queue), taken
// in scene order and, on one object, in component order, as a walk of every player would meet
// them; then the sounds that ended (the back end reports them). A change of the master or a
// category volume is sent to every sound playing. One audio system per world: it takes the world's
// queue; synced with another world, it stops the sounds of the first.
#include <filesystem>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/AudioBackend.h"
#include "engine/AudioClips.h"
#include "engine/AudioSource.h"
#include "engine/AudioSourceRef.h"
#include "engine/World.h"

namespace eng {

class Log;

class AudioSystem : public WorldSystem {
public:
    // `assetsDir` holds the resource folders ("sound\NAME" is <assetsDir>/sound/NAME.wav).
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetsDir, Log& log);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    AudioClips& clips() { return clips_; }

    // Multiplies every player's volume; 0..1, default 1.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float v);
    // Multiplies the volume of every player of that category, on top of the master volume; 0..1
    // (clamped; not a number reads as 1), default 1. Playing sounds hear it at the next update.
    float categoryVolume(AudioCategory c) const { return categoryVolume_[static_cast<std::size_t>(c)]; }
    void setCategoryVolume(AudioCategory c, float v);

    FramePhaseSet phases() const override { return {FramePhase::audio, FramePhase::sceneLoaded}; }
    void lateUpdate(World& world, double frameSeconds) override;
    void sceneLoaded(World& world) override;
    // Brings the back end in line with the players now, with no time passing.
    void sync(World& world);
    // Sounds playing in the back end for this system's players.
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Tracked {
        AudioSource* source;  // good until its voice is in the queue's left voices
        AudioSourceRef ref;   // for the sounds of a world this system no longer syncs
    };
    void apply(AudioSource& s);
    // Stops the sounds of players that are gone or of another world than `world`: every sound.
    void stopOthersThan(World& world);
    void startVoice(AudioSource& s);
    void sendVolume(AudioSource& s);
    // Puts pending_ in the order of a walk of every player: objects in scene order, each object's
    // players in component order.
    void putInSceneOrder(World& world);
    // The same when every pending player sits on `object`: one pass over its components, no sort.
    // False, with pending_ as it was, when a pending player is not among them.
    bool putInComponentOrder(const GameObject& object);

    std::unique_ptr<AudioBackend> backend_;
    AudioClips clips_;
    LogChannel log_;
    float masterVolume_ = 1.0f;
    std::array<float, 2> categoryVolume_{1.0f, 1.0f};
    float outputVolume(const AudioSource& s) const { return s.volume_ * masterVolume_ * categoryVolume(s.category_); }
    bool warnedNoVoice_ = false;
    bool volumesChanged_ = false;  // the master or a category volume, since the last sync
    const World* synced_ = nullptr;  // the world of the last sync
    std::unordered_map<AudioBackend::Voice, Tracked> voices_;  // the sounds playing, by voice
    // Scratch of a sync, kept for their capacity.
    std::vector<AudioBackend::Voice> voiceNews_;  // voices left by their players, or ended
    std::vector<AudioSource*> pending_;
    std::vector<ObjectId> players_;  // the objects with players, when the pending ones span several
    std::vector<AudioSource*> placedFront_, placedBack_;  // putInComponentOrder's finds from each end
};

}  // namespace eng
