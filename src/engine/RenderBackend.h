#pragma once
// Where a frame is drawn: an SDL renderer and its output size in pixels. The window and the
// off-screen surface are the two back ends. Each back end keeps the texture cache of its own
// renderer, so textures never outlive the renderer that made them.
#include <memory>

#include "engine/TextureCache.h"

struct SDL_Renderer;

namespace eng {

class RenderBackend {
public:
    RenderBackend() = default;
    virtual ~RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    virtual SDL_Renderer* renderer() const = 0;
    // Output size in pixels (a window's drawable size, which may differ from its size in points).
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Ends a frame: shows it (window) or completes the drawing into the surface.
    virtual void present() = 0;

    // The texture cache of this back end's renderer; null until someone installs one.
    TextureCache* textures() const { return textures_.get(); }
    void setTextures(std::unique_ptr<TextureCache> cache) { textures_ = std::move(cache); }

protected:
    // Back ends call this before destroying their renderer.
    void dropTextures() { textures_.reset(); }

private:
    std::unique_ptr<TextureCache> textures_;
};

}  // namespace eng
