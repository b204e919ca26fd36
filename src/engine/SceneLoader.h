#pragma once
// Finding and reading scene files, the load the game asked for, the overrides applied to every
// load of a scene, and the description of the running scene. Building and replacing the objects is
// the world's: this class hands it the document when the load is due.
//
// A load "at once" is due at the end of the frame that asked for it; a load "in the background" is
// read on another thread while the old scene keeps running, and is due at the end of the first frame
// in which the reading has finished (or of the next frame at all, when `backgroundLoadsWait`: the
// headless runner wants the same frames on every machine). A later request replaces an earlier one.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/SceneOverride.h"

namespace eng {

class SceneDocument;

class SceneLoader {
public:
    SceneLoader(std::vector<std::string> sceneDirs, bool backgroundLoadsWait)
        : sceneDirs_(std::move(sceneDirs)), backgroundLoadsWait_(backgroundLoadsWait) {}

    // NAME.json in the first scene folder that has it; a name with a '/' or ending in .json is a
    // path already.
    std::string scenePath(const std::string& name) const;
    // Reads NAME's file now. Throws SceneError.
    std::shared_ptr<SceneDocument> read(const std::string& name) const;

    void setLoadOverrides(std::string sceneName, std::vector<SceneOverride> overrides);
    // The overrides set for the document's scene, then `extra`. Throws SceneError.
    void applyOverrides(SceneDocument& doc, const std::vector<SceneOverride>& extra) const;

    void requestAtOnce(std::string name);
    void requestInBackground(std::string name);
    void cancel() { pending_.reset(); }
    bool loadDue() const;
    // The document of the due load; the request is gone even when reading fails. Throws SceneError.
    std::shared_ptr<SceneDocument> takeDue();

    void setCurrent(std::shared_ptr<const SceneDocument> doc);
    const std::string& sceneName() const { return sceneName_; }
    const SceneDocument* current() const { return current_.get(); }

private:
    struct Pending {
        std::string name;
        std::shared_future<std::shared_ptr<SceneDocument>> doc;
        bool background = false;
    };
    std::vector<std::string> sceneDirs_;
    bool backgroundLoadsWait_;
    std::unordered_map<std::string, std::vector<SceneOverride>> overrides_;
    std::optional<Pending> pending_;
    std::string sceneName_;
    std::shared_ptr<const SceneDocument> current_;
};

}  // namespace eng
