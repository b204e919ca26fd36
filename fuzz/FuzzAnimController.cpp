// An animation controller file (with its clips) read as an Animator of a scene reads it: through
// the animation system's cache, from a file in the controllers' folder. What the Animator turns into
// its scene error (a std::runtime_error from the cache) is a pass; a controller that loads is also
// asked for its states and transitions, as the animators ask.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/AnimationControllerCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("gb-fuzz-anim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    {
        std::ofstream f(dir + "/fuzzed.json", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::AnimationControllerCache cache(dir);
    try {
        const auto c = cache.get("fuzzed.json");
        for (const auto& s : c->states()) (void)c->transitionFor(c->findState(s.name), "hit");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
