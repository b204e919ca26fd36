/*
 * Maps points between world units, output pixels and reference pixels, using the output size, the
 * view centre and the half-height shown. Conversions between world and reference go through output
 * pixels. Each mapping has an inverse that undoes the same steps, so the two must change together.
 */
#include "engine/Camera.h"

namespace eng {

// The floor of 1 keeps aspect() and the viewport's scale from becoming zero, since both are
// divided by.
void Camera::setOutputSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

float Camera::halfHeight() const {
    const float own = size > kMinSize ? size : kMinSize;
    // With fitWidth 8 and size 2, a 1280x720 output needs 4 / 1.778 = 2.25, which wins over 2.
    const float fit = fitWidth > 0 ? fitWidth * 0.5f / aspect() : 0.0f;
    return fit > own ? fit : own;
}

Viewport Camera::viewport() const {
    Viewport v;
    v.width = width_;
    v.height = height_;
    v.scale = static_cast<float>(height_) / kReferenceHeight;
    return v;
}

// At 1280x720 with half-height 2 there are 180 pixels per unit, so (1, 1) seen from a centre at
// the origin lands on (820, 180).
Vec2 Camera::worldToScreen(Vec2 world) const {
    const Vec2 c = viewCentre();
    const float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + static_cast<float>(width_) * 0.5f,
            static_cast<float>(height_) * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    const Vec2 c = viewCentre();
    const float ppu = pixelsPerUnit();
    return {c.x + (screen.x - static_cast<float>(width_) * 0.5f) / ppu,
            c.y + (static_cast<float>(height_) * 0.5f - screen.y) / ppu};
}

Vec2 Camera::screenToReference(Vec2 screen) const {
    const float s = viewport().scale;
    return {screen.x / s, screen.y / s};
}

Vec2 Camera::referenceToScreen(Vec2 reference) const {
    const float s = viewport().scale;
    return {reference.x * s, reference.y * s};
}

Vec2 Camera::worldToReference(Vec2 world) const { return screenToReference(worldToScreen(world)); }

Vec2 Camera::referenceToWorld(Vec2 reference) const { return screenToWorld(referenceToScreen(reference)); }

}  // namespace eng
