#pragma once
// Sound clips by resource path, loaded once and shared. A resource path names a folder under the
// assets folder and a file name without extension, joined by ONE backslash: "sound\explosion" is
// <assets>/sound/explosion.wav, else <assets>/sound/explosion.ogg. (A forward slash works too.)
// A path with no file, or a file that does not load, gives no clip (null); the log says so once
// per path, however often it is asked for.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioClip.h"
#include "engine/LogChannel.h"

namespace eng {

class Log;

class AudioClips {
public:
    AudioClips(AudioBackend& backend, std::filesystem::path assetsDir, Log& log);

    // The clip, or null. Its name is the file name without extension ("explosion"). A path asked
    // for streamed (long music) is another clip than the same path decoded.
    std::shared_ptr<const AudioClip> load(std::string_view resourcePath,
                                          AudioBackend::Keep keep = AudioBackend::Keep::decoded);
    // The files a resource path stands for, in the order they are tried; empty when the path is
    // malformed (empty parts such as a doubled backslash, "." or "..", no name).
    std::vector<std::filesystem::path> filesFor(std::string_view resourcePath) const;
    // Forgets every clip (players keep the ones they hold).
    void clear() {
        cache_.clear();
        streams_.clear();
    }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

private:
    std::shared_ptr<const AudioClip> read(std::string_view resourcePath, AudioBackend::Keep keep);

    AudioBackend& backend_;
    std::filesystem::path assetsDir_;
    LogChannel log_;
    // Misses are kept too (as null), so a missing clip is looked for and reported once.
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache_;    // decoded
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> streams_;  // streamed
};

}  // namespace eng
