/*
 * Turns a resource path into a shared clip. A request is answered from the cache for its keep
 * mode; on a miss the candidate files are tried in order and the first that exists goes to the
 * back end. Failures are logged and come back as null, which is cached like a clip until clear().
 */
#include "engine/AudioClips.h"

#include <stdexcept>

#include "engine/AudioBackend.h"
#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

AudioClips::AudioClips(AudioBackend& backend, fs::path assetsDir, Log& log)
    : backend_(backend), assetsDir_(std::move(assetsDir)), log_(log, "audio") {}

std::vector<fs::path> AudioClips::filesFor(std::string_view resourcePath) const {
    fs::path dir = assetsDir_;
    std::string_view rest = resourcePath;
    for (;;) {
        // For "sound\explosion" the cut is at 5: dir gains "sound", rest becomes "explosion", and
        // the next pass finds no cut and names the files.
        const std::size_t cut = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, cut);
        if (part.empty() || part == "." || part == "..") return {};
        if (cut == std::string_view::npos) {
            const std::string name(part);
            return {dir / (name + ".wav"), dir / (name + ".ogg")};
        }
        dir /= std::string(part);
        rest.remove_prefix(cut + 1);
    }
}

std::shared_ptr<const AudioClip> AudioClips::load(std::string_view resourcePath, AudioBackend::Keep keep) {
    auto& cache = keep == AudioBackend::Keep::streamed ? streams_ : cache_;
    const std::string key(resourcePath);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto clip = read(resourcePath, keep);
    cache.emplace(key, clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::read(std::string_view resourcePath, AudioBackend::Keep keep) {
    std::string quoted = "'";  // built by appending: gcc 12 misreads "'" + s + "'" (-Wrestrict)
    quoted.append(resourcePath).append("'");
    const std::vector<fs::path> files = filesFor(resourcePath);
    if (files.empty()) {
        log_.warning("no sound clip " + quoted + ": not a resource path (folder\\name)");
        return nullptr;
    }
    for (const fs::path& file : files) {
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined counts as absent instead
        // of throwing.
        if (!fs::is_regular_file(file, ec)) continue;
        try {
            return backend_.load(file, file.stem().string(), keep);
        } catch (const std::runtime_error& e) {
            // The search ends here: a .wav that exists but does not load is not replaced by the
            // .ogg.
            log_.warning("no sound clip " + quoted + ": cannot read " + file.string() + ": " + e.what());
            return nullptr;
        }
    }
    log_.warning("no sound clip " + quoted + ": neither " + files[0].string() + " nor .ogg");
    return nullptr;
}

}  // namespace eng
