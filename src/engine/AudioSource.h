#pragma once
// An audio player: plays one clip on its object. Usually added at run time
// (object.add<AudioSource>()), also loadable from scene files:
//   {"type": "AudioSource", "clip": "sound\\bgmusic", "loop": true, "volume": 0.5, "playOnAwake": true,
//    "minDistance": 1, "maxDistance": 50, "rollOff": "linear", "category": "music"}
// play(), stop() and the settings take effect in the back end at the audio system's next update
// (after this frame's update); isPlaying() answers at once and turns false when the sound ends.
// A player stops when its object is deactivated or removed, and when the component is removed.
// Sounds are not placed in space: the distances and roll-off are kept for game code, the mixer
// plays every voice at its volume.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AudioBackend.h"
#include "engine/AudioSourceQueue.h"
#include "engine/AudioSourceRef.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class AudioClip;
class ComponentTypes;

enum class AudioRollOff { logarithmic, linear };

// Which of the audio system's two volumes a player follows (AudioSystem::setCategoryVolume).
enum class AudioCategory : std::uint8_t { effects, music };

class AudioSource : public Component {
public:
    static constexpr OwnKind<AudioSource> kKind{ComponentKind::audioSource};
    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::string_view typeName() const override { return "AudioSource"; }
    void load(const Json& desc, LoadContext& ctx) override;
    void onActivated() override;
    void onDeactivated() override;
    Json inspect() const override;

    // Null when there is none, or while a clip named in a scene file waits for the audio system.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next play(); a sound already playing goes on.
    void setClip(std::shared_ptr<const AudioClip> clip);
    // The resource path given in a scene file ("sound\\bgmusic"); empty for players made in code.
    const std::string& clipPath() const { return clipPath_; }
    void setClipPath(std::string resourcePath);

    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }                  // takes effect at the next play()
    float volume() const { return volume_; }
    void setVolume(float v);                               // clamped to 0..1; heard at once
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }    // plays on each activation
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d);                          // world units, at least 0
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d);                          // world units, at least minDistance
    AudioRollOff rollOff() const { return rollOff_; }
    void setRollOff(AudioRollOff r) { rollOff_ = r; }
    AudioCategory category() const { return category_; }
    void setCategory(AudioCategory c) { category_ = c; }  // heard at once
    // Where the sound comes from: its object's world position.
    Vec3 position() const;

    // Starts the clip from the beginning, restarting it when it already plays. Without a clip
    // (and none named by path) nothing happens.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    // A handle that reads as none once this player is gone.
    AudioSourceRef ref() const;

private:
    friend class AudioSystem;
    enum class Command { none, start, stop };

    // What the audio sync reads of every player each step (with Component's world) first, within
    // the player's first cache line.
    AudioBackend::Voice voice_ = AudioBackend::kNoVoice;
    float volume_ = 1.0f;
    float sentVolume_ = -1;  // the volume the voice was last given, master volume included
    AudioCategory category_ = AudioCategory::effects;
    bool playing_ = false;
    std::shared_ptr<const AudioClip> clip_;
    std::string clipPath_;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRollOff rollOff_ = AudioRollOff::logarithmic;

    // Tells the audio system, through the world's AudioSourceQueue, that this player has something
    // for its next sync. Once between syncs.
    void report();

    // What the audio system keeps in step with the back end.
    Command command_ = Command::none;
    std::size_t queueSlot_ = AudioSourceQueue::kNoSlot;  // reported and not yet taken
    bool placing_ = false;  // taken and not yet put in order, within one sync
    std::shared_ptr<AudioSource* const> self_;  // what refs watch
};

// Adds "AudioSource" to the scene-file component types.
void registerAudioComponents(ComponentTypes& types);

}  // namespace eng
