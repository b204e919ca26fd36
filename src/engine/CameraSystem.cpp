/*
 * Resets the world's camera at each scene load, applies the scene's camera settings to it, and
 * advances its shake during lateUpdate. Settings are handled key by key, with problems logged
 * under the scene's file name, so one bad value leaves the others in force.
 */
#include "engine/CameraSystem.h"
#include "engine/LogChannel.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SceneDocument.h"

namespace eng {

void CameraSystem::sceneLoaded(World& world) {
    const SceneDocument* doc = world.sceneDocument();
    const bool has = doc && doc->json.is_object() && doc->json.contains("camera");
    applySettings(world.camera(), has ? doc->json["camera"] : Json(), world.log(), doc ? doc->file : std::string("scene"));
}

// The world's own frame time is used, not the argument. A 0.02 s frame at time scale 0.5 moves the
// shake on by 0.01 s.
void CameraSystem::lateUpdate(World& world, double) {
    // Game time: the shake slows with the time scale and holds still at 0.
    world.camera().shaker().advance(world.frameSeconds() * world.timeScale());
}

void CameraSystem::applySettings(Camera& camera, const Json& settings, Log& logTo, const std::string& where) {
    const LogChannel log(logTo, "camera");
    // A fresh Camera supplies the defaults, so they are written down in one place. Fields are
    // copied singly because assigning the whole object would also reset the output size.
    const Camera defaults;
    camera.size = defaults.size;
    camera.position = defaults.position;
    camera.fitWidth = defaults.fitWidth;
    camera.background = defaults.background;
    // Otherwise a shake begun in the previous scene would run on into this one.
    camera.shaker().stop();
    // Null stands for a scene without camera settings: the defaults stay and nothing is logged.
    if (settings.is_null()) return;
    if (!settings.is_object()) {
        log.error(where + ": camera: expected an object");
        return;
    }
    auto bad = [&](const std::string& key, const std::string& why) { log.error(where + ": camera." + key + ": " + why); };
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string& key = it.key();
        // Inside the loop, so a value of the wrong type costs its own key and the remaining keys
        // are still read.
        try {
            if (key == "size") {
                const float s = FieldCodec<float>::read(*it);
                if (s > 0)
                    camera.size = s;
                else
                    bad(key, "must be above 0");
            } else if (key == "fitWidth") {
                const float w = FieldCodec<float>::read(*it);
                if (w >= 0 && w < 1e6f)
                    camera.fitWidth = w;
                else
                    bad(key, "must be 0 (none) or a width in world units");
            } else if (key == "position") {
                // Takes two or three numbers and drops z: [1, 2, 5] centres the view on (1, 2).
                camera.position = FieldCodec<Vec3>::read(*it).xy();
            } else if (key == "background") {
                camera.background = FieldCodec<Color>::read(*it);
            } else if (key.empty() || key[0] != '_') {
                // Keys that begin with an underscore do not get here; they are passed over without
                // a message.
                bad(key, "unknown key");
            }
        } catch (const FieldTypeError& e) {
            bad(key, e.what());
        }
    }
}

}  // namespace eng
