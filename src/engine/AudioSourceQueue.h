#pragma once
// The audio players with news for the audio system, kept by the world so that a player can report
// from the moment it is attached until it goes, whether an audio system runs yet or not. The audio
// system takes the news once a sync and so visits only the players that asked for something,
// never every player of the scene.
//
// - A player is reported at most once between syncs (AudioSource keeps its slot): a play() or
//   stop() to send, or a clip path to look up.
// - A player that goes while reported leaves its slot empty (drop), so the system never sees a
//   freed player.
// - A player that goes while its sound plays leaves the sound's voice here (voiceLeft), for the
//   system to stop at its next sync.
#include <cstddef>
#include <vector>

#include "engine/AudioBackend.h"

namespace eng {

class AudioSource;

class AudioSourceQueue {
public:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    // Returns the player's slot, good until the next takeSources.
    std::size_t add(AudioSource& source) {
        sources_.push_back(&source);
        return sources_.size() - 1;
    }
    void drop(std::size_t slot) {
        if (slot < sources_.size()) sources_[slot] = nullptr;
    }

    // `out` becomes the players reported since the last call, in the order they were reported,
    // the ones gone meanwhile left out; the queue is emptied.
    void takeSources(std::vector<AudioSource*>& out);
    bool empty() const { return sources_.empty() && leftVoices_.empty(); }

    void voiceLeft(AudioBackend::Voice voice) { leftVoices_.push_back(voice); }
    // `out` becomes the voices left since the last call, in the order their players went.
    void takeLeftVoices(std::vector<AudioBackend::Voice>& out) {
        out.clear();
        out.swap(leftVoices_);
    }

private:
    std::vector<AudioSource*> sources_;
    std::vector<AudioBackend::Voice> leftVoices_;
};

}  // namespace eng
