#pragma once
// Animation controllers by file name, each read once and then shared by every animator that names
// it. Owned by whoever owns the animation system (the app, or a test); used on the main loop only.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/AnimationController.h"

namespace eng {

class AnimationControllerCache {
public:
    // `dir` holds the controller files ("units/blademan.json" is dir/units/blademan.json).
    explicit AnimationControllerCache(std::string dir) : dir_(std::move(dir)) {}

    // The controller read from that file. Throws std::runtime_error naming the file when it is
    // missing or wrong; a failed file is read again on the next request.
    std::shared_ptr<const AnimationController> get(const std::string& name);

    const std::string& dir() const { return dir_; }
    std::size_t size() const { return loaded_.size(); }

private:
    std::string dir_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationController>> loaded_;
};

}  // namespace eng
