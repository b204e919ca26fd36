#pragma once
// Draws the world: the camera's background, then every visible Sprite of every active object in
// sorting order (higher later; scene order among equals), then the render layers by order(), then
// presents. With a window it draws in the frame's render hook; without one it draws only when asked
// (renderTo), so headless runs pay nothing for rendering.
//
// Sprite placement: the image is a rectangle of `size` world units (a zero component takes the
// image's pixels / pixelsPerUnit) with its pivot at the object's world position, turned by the
// world rotation and scaled by the world scale; a negative x scale mirrors it about the pivot.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/TextureCache.h"
#include "engine/World.h"

namespace eng {

class Camera;
class Log;
class OffscreenBackend;
class RenderBackend;
class RenderLayer;
class Sprite;
class TextureCache;
class WindowBackend;

class Renderer : public WorldSystem {
public:
    // spritesDir: the folder sprite image paths are relative to.
    Renderer(std::string spritesDir, Log& log);

    // The window drawn in every frame's render hook; null draws nothing there.
    void setWindow(WindowBackend* window) { window_ = window; }
    WindowBackend* window() const { return window_; }

    // Layers are drawn after the sprites, lowest order() first; the caller keeps them alive.
    void addLayer(RenderLayer* layer);
    void removeLayer(RenderLayer* layer);

    FramePhaseSet phases() const override { return {FramePhase::render}; }
    void render(World& world) override;
    // Draws the world as it stands into the surface, with the world's camera fitted to the
    // surface's size (the world's own camera is left unchanged).
    void renderTo(World& world, OffscreenBackend& target);
    // Draws one frame on `target` through `camera` (its output size should be the target's) and
    // presents it.
    void draw(World& world, RenderBackend& target, const Camera& camera);

    // The texture cache of the back end being drawn; null outside draw(). Layers may use it.
    TextureCache* currentTextures() const { return current_; }
    // Sprites drawn by the last draw() (after culling).
    std::size_t lastSpriteCount() const { return lastSprites_; }

private:
    TextureCache& texturesOf(RenderBackend& target);

    std::string spritesDir_;
    LogChannel log_;
    WindowBackend* window_ = nullptr;
    std::vector<RenderLayer*> layers_;
    TextureCache* current_ = nullptr;
    std::size_t lastSprites_ = 0;

    struct Item {
        int order;
        std::size_t sceneIndex;
        const GameObject* object;
        const Sprite* sprite;
    };
    std::vector<Item> items_;  // reused between frames
    struct Draw {
        const Sprite* sprite;
        Vec2 topLeft;  // the unrotated destination rectangle, output pixels (y down)
        Vec2 size;
        Vec2 centre;   // the pivot within it, which the rotation turns about
        float rotation;  // degrees, counter-clockwise
        bool mirrored;
        float drawScale;  // drawn pixels per image pixel
    };
    std::vector<Draw> draws_;
    std::vector<TextureCache::Request> requests_;
};

}  // namespace eng
