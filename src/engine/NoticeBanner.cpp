/*
 * Holds one text and the seconds it has left: show sets both, lateUpdate counts the time down, and
 * draw paints the box and text until none remains.
 */
#include "engine/NoticeBanner.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

namespace eng {

NoticeBanner::NoticeBanner(Log& log, std::vector<std::string> fontDirs) : fonts_(log, std::move(fontDirs)) {}

void NoticeBanner::show(std::string text, double seconds) {
    text_ = std::move(text);
    remaining_ = seconds;
}

void NoticeBanner::lateUpdate(World&, double frameSeconds) {
    if (remaining_ > 0) remaining_ -= frameSeconds;
}

void NoticeBanner::draw(World&, SDL_Renderer* r, const Viewport& vp) {
    if (remaining_ <= 0 || text_.empty()) return;
    // Stays at 1 until the last second, then follows the time left: at 0.5 seconds the box's alpha
    // is 115 instead of 230.
    const float fade = static_cast<float>(std::min(1.0, remaining_));
    const int px = std::max(8, static_cast<int>(22 * vp.scale));
    TTF_Font* font = fonts_.get("", false, px);
    if (!font) return;
    // Text wraps at four fifths of the screen width, 1024 of 1280 pixels, but never below 64.
    const int wrap = std::max(64, static_cast<int>(static_cast<float>(vp.width) * 0.8f));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{240, 240, 245, 255}, static_cast<Uint32>(wrap));
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    const int pad = static_cast<int>(14 * vp.scale);
    const SDL_Rect text{(vp.width - s->w) / 2, pad * 2, s->w, s->h};
    const SDL_Rect box{text.x - pad, text.y - pad, text.w + 2 * pad, text.h + 2 * pad};
    // The surface can go here because its size is already in `text` and the texture holds its own
    // pixels.
    SDL_FreeSurface(s);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // The panel colour of the UI skin (#23283a), mostly opaque.
    SDL_SetRenderDrawColor(r, 0x23, 0x28, 0x3a, static_cast<Uint8>(230 * fade));
    SDL_RenderFillRect(r, &box);
    SDL_SetRenderDrawColor(r, 0xf2, 0xc1, 0x4e, static_cast<Uint8>(255 * fade));
    SDL_RenderDrawRect(r, &box);
    if (t) {
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(255 * fade));
        SDL_RenderCopy(r, t, nullptr, &text);
        SDL_DestroyTexture(t);
    }
}

}  // namespace eng
