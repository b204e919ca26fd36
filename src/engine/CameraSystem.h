#pragma once
// Keeps the world's camera in step with the scene: at each scene load it takes the scene file's
// "camera" object ({"size": 2.0, "fitWidth": 8.0, "position": [x, y], "background": "#rrggbb"};
// keys left out keep their defaults; Camera explains fitWidth), and after each frame's update it moves the camera shake on in game time.
// A bad camera value is logged and skipped, never fatal.
#include "engine/ClassInfo.h"
#include "engine/World.h"

namespace eng {

class Camera;
class Log;

class CameraSystem : public WorldSystem {
public:
    FramePhaseSet phases() const override { return {FramePhase::camera, FramePhase::sceneLoaded}; }
    void sceneLoaded(World& world) override;
    void lateUpdate(World& world, double frameSeconds) override;

    // Resets `camera` to its defaults (keeping the output size), then applies `settings`.
    static void applySettings(Camera& camera, const Json& settings, Log& log, const std::string& where);
};

}  // namespace eng
