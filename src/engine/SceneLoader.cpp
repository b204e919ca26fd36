/*
 * Holds at most one wanted scene load and turns scene names into documents. A request fills
 * pending_, loadDue tells when it may be taken, and takeDue empties it and yields the document,
 * read on the spot or fetched from the reading thread. takeDue dereferences pending_, so it needs
 * a loadDue that returned true.
 */
#include "engine/SceneLoader.h"

#include <chrono>
#include <filesystem>

#include "engine/SceneBuilder.h"

namespace eng {

namespace {
// A scene named by a file path is called by its file name without extension.
std::string sceneNameOf(const std::string& nameOrPath) {
    if (nameOrPath.find('/') == std::string::npos && !nameOrPath.ends_with(".json")) return nameOrPath;
    return std::filesystem::path(nameOrPath).stem().string();
}
}  // namespace

std::string SceneLoader::scenePath(const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.find('/') != std::string::npos || (name.size() > 5 && name.ends_with(".json"))) return name;
    for (const auto& dir : sceneDirs_) {
        const fs::path p = fs::path(dir) / (name + ".json");
        std::error_code ec;  // a name too long for the file system is a scene that is not there
        if (fs::exists(p, ec)) return p.string();
    }
    // Found in no folder, the name still gives a path, so the failure is left to the reading.
    return (fs::path(sceneDirs_.empty() ? "." : sceneDirs_.front()) / (name + ".json")).string();
}

std::shared_ptr<SceneDocument> SceneLoader::read(const std::string& name) const {
    return SceneBuilder::read(scenePath(name), sceneNameOf(name));
}

void SceneLoader::setLoadOverrides(std::string sceneName, std::vector<SceneOverride> overrides) {
    overrides_[std::move(sceneName)] = std::move(overrides);
}

void SceneLoader::applyOverrides(SceneDocument& doc, const std::vector<SceneOverride>& extra) const {
    if (auto it = overrides_.find(doc.name); it != overrides_.end()) SceneBuilder::applyOverrides(doc, it->second);
    SceneBuilder::applyOverrides(doc, extra);
}

void SceneLoader::requestAtOnce(std::string name) { pending_ = Pending{std::move(name), {}, false}; }

void SceneLoader::requestInBackground(std::string name) {
    const std::string path = scenePath(name);
    auto doc = std::async(std::launch::async, [path, n = sceneNameOf(name)] { return SceneBuilder::read(path, n); }).share();
    pending_ = Pending{std::move(name), std::move(doc), true};
}

bool SceneLoader::loadDue() const {
    if (!pending_) return false;
    // With backgroundLoadsWait_ a load is due before its reading has ended, and takeDue then
    // blocks in get().
    return !pending_->background || backgroundLoadsWait_ ||
           pending_->doc.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<SceneDocument> SceneLoader::takeDue() {
    // The request is cleared before get() or read() can throw; otherwise a failed load would stay
    // due. get() rethrows here what the reading thread threw.
    Pending load = std::move(*pending_);
    pending_.reset();
    return load.background ? load.doc.get() : read(load.name);
}

void SceneLoader::setCurrent(std::shared_ptr<const SceneDocument> doc) {
    // The name is copied first, since doc is null after the move.
    sceneName_ = doc->name;
    current_ = std::move(doc);
}

}  // namespace eng
