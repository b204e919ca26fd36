#pragma once
// The orthographic camera: `size` is the half-height of the view in world units and the width
// follows the output's aspect ratio, so a taller or wider window shows more or less of the world
// sideways, never a stretched one. A scene that must show a span of x whatever the window sets
// `fitWidth`: where the aspect would make the view narrower than that, the view grows about its
// centre (taller as well as wider) until the span fits; it never shrinks below `size`. Three spaces
// meet here:
//   world units (y up), output pixels (y down, origin top-left) and reference pixels (the
//   1280x720 canvas scaled to the output's height, as RenderLayer's Viewport documents).
// The shake's offset moves what is seen without moving `position`, so game code that sets the
// position while a shake runs keeps its own value.
#include "engine/CameraShake.h"
#include "engine/Math.h"
#include "engine/RenderLayer.h"

namespace eng {

class Camera {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    float size = 2.0f;        // half-height of the view, world units, before fitting
    float fitWidth = 0.0f;    // world units of width always in view, about the centre; 0: none
    Vec2 position;            // centre of the view, world units
    Color background{0, 0, 0, 1};

    // The output the view is mapped to, in pixels; the renderer keeps it current.
    void setOutputSize(int width, int height);
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // The half-height actually shown: `size`, or more where `fitWidth` needs it at this aspect.
    float halfHeight() const;
    float halfWidth() const { return halfHeight() * aspect(); }
    // Where the view is centred this frame: the position plus the shake's offset.
    Vec2 viewCentre() const { return {position.x + shake_.offsetX(), position.y}; }
    // Output pixels per world unit.
    float pixelsPerUnit() const { return static_cast<float>(height_) / (2.0f * halfHeight()); }
    Viewport viewport() const;

    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToReference(Vec2 world) const;
    Vec2 referenceToWorld(Vec2 reference) const;
    Vec2 screenToReference(Vec2 screen) const;
    Vec2 referenceToScreen(Vec2 reference) const;

    // Shakes the view along x by up to `amountX` world units for `seconds` of game time, after
    // `delaySeconds`; it ends with the view back on `position`.
    void shake(float amountX, double seconds, double delaySeconds = 0) { shake_.start(amountX, seconds, delaySeconds); }
    CameraShake& shaker() { return shake_; }
    const CameraShake& shaker() const { return shake_; }

private:
    static constexpr float kMinSize = 1e-3f;
    int width_ = 1280, height_ = 720;
    CameraShake shake_;
};

}  // namespace eng
