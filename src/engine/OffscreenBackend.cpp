/*
 * Draws frames into a 32-bit surface in memory and reads them back as a PNG or pixel by pixel. The
 * renderer draws into the surface, so it is made after it and destroyed before it. Both ways of
 * reading flush batched drawing first.
 */
#include "engine/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace eng {

OffscreenBackend::OffscreenBackend(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("an off-screen surface needs a size above 0");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make an off-screen surface: ") + SDL_GetError());
    // Sprites are drawn from images twice their shown size: filter them when scaling down.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // A constructor that throws gets no destructor call, so the surface is freed here, after
        // SDL's message is copied, since later SDL calls may overwrite it.
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("cannot make an off-screen renderer: " + why);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

OffscreenBackend::~OffscreenBackend() {
    // Textures belong to their renderer, so they go first.
    dropTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenBackend::present() {
    // Drawing may be batched; the surface holds the frame only after a flush.
    SDL_RenderFlush(renderer_);
}

bool OffscreenBackend::savePng(const std::string& path, std::string* why) {
    present();
    if (IMG_SavePNG(surface_, path.c_str()) == 0) return true;
    if (why) *why = SDL_GetError();
    return false;
}

OffscreenBackend::Rgba OffscreenBackend::pixel(int x, int y) {
    present();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    std::uint32_t v = 0;
    // Rows lie pitch bytes apart, which may be more than width * 4: with a pitch of 48, pixel (3,
    // 2) starts at byte 2 * 48 + 3 * 4 = 108.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    Rgba c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace eng
