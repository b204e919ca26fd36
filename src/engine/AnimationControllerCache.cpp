#include "engine/AnimationControllerCache.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace eng {

std::shared_ptr<const AnimationController> AnimationControllerCache::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    const std::string file = (std::filesystem::path(dir_) / name).string();
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read animation controller '" + file + "'");
    Json doc;
    try {
        doc = Json::parse(in, nullptr, true, true);  // comments allowed
    } catch (const Json::parse_error& e) {
        throw std::runtime_error("animation controller '" + file + "' is not valid JSON: " + e.what());
    }
    std::shared_ptr<const AnimationController> c;
    try {
        c = AnimationController::fromJson(doc, name);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("animation controller '" + file + "': " + e.what());
    }
    loaded_.emplace(name, c);
    return c;
}

}  // namespace eng
