#pragma once
// Images as textures of one SDL renderer, loaded once by path (relative to the sprites folder) and
// kept until the cache goes. SVG files are rasterised at their document size.
#include <map>
#include <string>

#include "engine/LogChannel.h"
#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Log;

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // null when the image could not be read (logged once)
        int width = 0, height = 0;       // pixels
    };
    const Entry& get(const std::string& image);
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Renderer* renderer_;
    std::string dir_;
    LogChannel log_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
