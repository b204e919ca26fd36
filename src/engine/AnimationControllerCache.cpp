/*
 * Serves a controller from the map when its name is known; otherwise parses the file under dir_,
 * builds the controller from it and stores the shared pointer, rethrowing failures with the file's
 * path.
 */
#include "engine/AnimationControllerCache.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/JsonFile.h"

namespace eng {

std::shared_ptr<const AnimationController> AnimationControllerCache::get(const std::string& name) {
    // The key is the name exactly as given: "a.json" and "./a.json" would be read and kept
    // separately.
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    const std::string file = (std::filesystem::path(dir_) / name).string();
    Json doc;
    try {
        doc = JsonFile::read(file, true);  // comments allowed
    } catch (const JsonFileError& e) {
        if (e.missing) throw std::runtime_error("cannot read animation controller '" + file + "'");
        throw std::runtime_error("animation controller '" + file + "' is " + e.what());
    }
    std::shared_ptr<const AnimationController> c;
    try {
        c = AnimationController::fromJson(doc, name);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("animation controller '" + file + "': " + e.what());
    }
    // Reached only when nothing above threw, so a failed load leaves no entry.
    loaded_.emplace(name, c);
    return c;
}

}  // namespace eng
