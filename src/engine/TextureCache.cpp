#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"

namespace eng {

TextureCache::TextureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log)
    : renderer_(renderer), dir_(std::move(spritesDir)), log_(log, "render") {}

TextureCache::~TextureCache() {
    for (auto& [name, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

const TextureCache::Entry& TextureCache::get(const std::string& image) {
    if (auto it = entries_.find(image); it != entries_.end()) return it->second;
    Entry e;
    const std::string path = image.empty() || image[0] == '/' ? image : dir_ + "/" + image;
    if (SDL_Surface* s = IMG_Load(path.c_str())) {
        e.width = s->w;
        e.height = s->h;
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture) log_.error("image '" + image + "' could not be read: " + IMG_GetError());
    return entries_.emplace(image, e).first->second;
}

}  // namespace eng
