#pragma once
// Something the renderer draws after the world's sprites (the UI, overlays), in `order`.
// Screen-space layers work in the reference resolution of 1280x720; `Viewport` maps it to pixels.
struct SDL_Renderer;

namespace eng {

class World;

struct Viewport {
    int width = 1280, height = 720;  // output pixels
    // Reference pixels (1280x720 canvas scaled to fit the output's height; wider screens get more
    // reference width) -> output pixels: out = ref * scale.
    float scale = 1.0f;
    float referenceWidth() const { return static_cast<float>(width) / scale; }
    float referenceHeight() const { return static_cast<float>(height) / scale; }
};

class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    virtual int order() const { return 0; }
    virtual void draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) = 0;
};

}  // namespace eng
