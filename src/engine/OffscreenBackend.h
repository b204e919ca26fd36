#pragma once
// A W x H surface in memory drawn by SDL's software renderer: frames with no display and no video
// subsystem at all (screenshots, tests). Throws std::runtime_error when the surface cannot be made.
#include <cstdint>
#include <string>

#include "engine/RenderBackend.h"

struct SDL_Surface;

namespace eng {

class OffscreenBackend : public RenderBackend {
public:
    OffscreenBackend(int width, int height);
    ~OffscreenBackend() override;

    SDL_Renderer* renderer() const override { return renderer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void present() override;

    SDL_Surface* surface() const { return surface_; }
    // Writes the surface as a PNG file; false (with SDL's reason in `why`) when it cannot.
    bool savePng(const std::string& path, std::string* why = nullptr);

    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(Rgba, Rgba) = default;
    };
    // The pixel at (x, y), y down from the top; transparent black outside the surface.
    Rgba pixel(int x, int y);

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng
