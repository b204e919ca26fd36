#pragma once
// A loaded sound: its name (the file name without extension, which is the name game code asks for),
// its length in seconds and whatever the back end that loaded it keeps (decoded samples, say).
// Clips are shared: the clip cache and every audio player using one hold the same object.
#include <memory>
#include <string>

namespace eng {

// The back end's own data for one clip; freed with the clip.
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

class AudioClip {
public:
    AudioClip(std::string name, double seconds, std::unique_ptr<AudioClipData> data = nullptr, bool streamed = false);

    const std::string& name() const { return name_; }
    // Length of one pass, in seconds.
    double seconds() const { return seconds_; }
    // Null for back ends that keep nothing (the silent one).
    const AudioClipData* data() const { return data_.get(); }
    // Read from its file as it plays (AudioBackend::Keep::streamed): one such voice at a time.
    bool streamed() const { return streamed_; }

private:
    std::string name_;
    double seconds_;
    std::unique_ptr<AudioClipData> data_;
    bool streamed_;
};

}  // namespace eng
