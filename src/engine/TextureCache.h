#pragma once
// Images as textures of one SDL renderer, loaded once by path (relative to the sprites folder) and
// kept until the cache goes.
//
// An image has its own size in pixels: a PNG's pixels, an SVG's document size. Sizes in the world
// and on the canvas are worked out from that size, whatever the texture holds. An SVG is rasterised
// only when it is first drawn, at the scale it is drawn at (rasterScale), and again, larger, when it
// is later drawn larger (a grown window, a unit scaled up); it never shrinks while the cache lasts.
// So a 1280x720 window holds textures of about the drawn size, not of the document size.
//
// Images share texture pages (TextureAtlas) unless they are too large for one: an entry's texture
// may be a page, and its pixels are then the part (x, y, textureWidth, textureHeight) of it; draw
// with that part as the source rectangle, and set the colour and alpha mod before every draw, as
// other images' draws share the texture. An SVG rasterised larger takes a new slot, and its old one
// goes back to the page for later images.
#include <map>
#include <string>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/Math.h"
#include "engine/TextureAtlas.h"

struct SDL_Renderer;
struct SDL_Surface;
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
        SDL_Texture* texture = nullptr;  // null until drawn, or when the image could not be read (logged once)
        int width = 0, height = 0;       // the image's own size in pixels (0 when it could not be read)
        int x = 0, y = 0;                // where the image's pixels start in `texture`
        int textureWidth = 0, textureHeight = 0;  // the image's pixels in `texture`
        int sheetWidth = 0, sheetHeight = 0;      // the whole texture's pixels (a page's, or the image's)
        int page = -1;                   // its page in the atlas; -1: a texture of its own
        float scale = 0;                 // texture pixels per image pixel; 0 while not rasterised
        bool vector = false;             // an SVG, rasterised at a chosen scale
        bool failed = false;             // logged; nothing more is tried
    };

    // The image's own size, without rasterising an SVG whose document gives its size.
    const Entry& info(const std::string& image);
    // The image as a texture, at least `drawScale` times its own size where it is an SVG (drawn
    // pixels per image pixel, the larger of the two axes); a PNG is always at its own size.
    const Entry& get(const std::string& image, float drawScale = 1.0f);
    // Makes ready at once every texture that get(image, drawScale) would make for these requests:
    // the SVGs are rasterised side by side on worker threads (the parse and the rasteriser touch no
    // shared state), the textures are then made on the calling thread, which owns the renderer.
    // A frame that shows many new images (the first frame of a scene) waits for the slowest one,
    // not for all of them in turn.
    struct Request {
        const std::string* image;
        float drawScale;
    };
    void prepare(const std::vector<Request>& requests);
    SDL_Renderer* renderer() const { return renderer_; }

    // The size in pixels the textures are drawn to, told once a frame before its draws. While it
    // has changed within the last kSettleFrames frames told (a window being resized), an image
    // already made is not made larger: it is drawn enlarged until the size holds still, and then
    // made once at the size it has come to, not again at every step a drag passes. Images not made
    // yet are made at once. The first size told is no change.
    void noteOutputSize(int width, int height);
    static constexpr int kSettleFrames = 12;
    bool settling() const { return settleFrames_ > 0; }
    // The scale an image drawn at `drawScale` is to be rasterised at, its texture being at
    // `current` (0: none yet): rasterScale's, or `current` while settling.
    float wantedScale(float drawScale, float current) const {
        return settling() && current > 0 ? current : rasterScale(drawScale, current);
    }
    // The pages its images share; others may place images of their own there (released by them).
    TextureAtlas& atlas() { return atlas_; }
    std::size_t pageCount() const { return atlas_.pageCount(); }

    // The rasterisation scale rule: the smallest step of kScaleStep at or above `drawScale`, at
    // least one step and at most 1 (the document size, the art's full detail); `current` (0 when
    // not yet rasterised) is kept while it is within kScaleSlack of the drawn scale or above it, so
    // a texture is never drawn enlarged by more than that and is never rasterised smaller. Steps
    // of 1/24: the scales of the usual window widths against the 1920-wide design (960, 1280,
    // 1440, 1600, 1920: 1/2, 2/3, 3/4, 5/6, 1) are steps themselves, so a texture there has the
    // drawn size, and any other is at most one step (4 %) above it.
    static constexpr float kScaleStep = 1.0f / 24.0f;
    static constexpr float kScaleSlack = 0.01f;
    // Threads prepare() rasterises on, besides the calling one.
    static constexpr std::size_t kMaxWorkers = 7;
    static float rasterScale(float drawScale, float current);
    // An SVG document's width and height in pixels as its root element gives them (plain numbers or
    // "px"); false when it gives them otherwise (then the image is rasterised to learn its size).
    static bool documentSize(const std::string& text, int& width, int& height);
    // The image at `path` as a surface: an SVG at `scale` times its document size when its size is
    // known (width, height above 0), anything else at its own size. Null when it cannot be read.
    static SDL_Surface* loadSurface(const std::string& path, bool vector, int width, int height, float scale);

private:
    Entry& entry(const std::string& image);
    std::string pathOf(const std::string& image) const;
    void rasterise(const std::string& image, Entry& e, float scale);
    // Takes `surface` (null when it could not be made) as the entry's texture at `scale`.
    void adopt(const std::string& image, Entry& e, SDL_Surface* surface, float scale);
    // Gives back what the entry's texture holds: its slot to the page, or its own texture.
    void drop(Entry& e);

    SDL_Renderer* renderer_;
    std::string dir_;
    LogChannel log_;
    TextureAtlas atlas_;
    std::map<std::string, Entry, std::less<>> entries_;
    int outputWidth_ = -1, outputHeight_ = -1;  // -1 until told
    int settleFrames_ = 0;
};

}  // namespace eng
