#pragma once
// Texture pages of one SDL renderer that many small images share. Drawing neighbouring sprites from
// one texture keeps the renderer's bound texture: a driver that records a frame's draws before it
// rasterises them (llvmpipe) stores the fragment state anew at every change of texture, and that
// record, not the pixels, is what a crowded frame's memory grows with.
//
// A page is kPageSide pixels wide and as tall as the first image put in it needs, in steps of
// kPageRows (up to kPageSide, less when the renderer cannot make textures that large): a driver
// keeps every texture's pixels whole, so an unused part of a page costs as much as a used one.
// Later images fill what room is left in it; an image that finds no room in any page starts a new
// one. A page never grows: a taller copy would hold the old and the new pixels at once while it is
// made, and a GL driver keeps a texture that was drawn from or drawn into alive for a while after
// it is destroyed, so every growth left the process's peak one page higher (a crowded battle's
// pages grew three times). Pages are static textures, never render targets.
// Pixels are RGBA32, the rasteriser's own format, so a software renderer blends them as it blends a
// texture made from one image. Images are packed bottom-left along a skyline, each with a border of
// one pixel that repeats its edge, so that linear filtering at the image's edge reads what clamping
// to the edge of a texture of its own would. A released slot goes back to its page and is reused
// whole or in part by a later image that fits. Pages are kept until the atlas goes.
#include <cstddef>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class TextureAtlas {
public:
    static constexpr int kPageSide = 2048;
    static constexpr int kBorder = 1;  // pixels around each image, copying its edge

    // Where an image sits: its page and its own pixels there (the border lies outside them).
    struct Slot {
        int page = -1;  // -1: not in the atlas
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit TextureAtlas(SDL_Renderer* renderer);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The page side of this renderer, in pixels.
    int pageSide() const { return side_; }
    // Whether an image of w x h pixels goes into a page: a side above half a page or an area above
    // a sixteenth of one (full-screen art, the sky, the ground, large panels) stays a texture of its
    // own. Such images are drawn a few times a frame, so their own texture costs a few changes of
    // texture, while in a page they would leave large parts of it empty (a page is as tall as its
    // lowest image, and all of it costs memory).
    bool takes(int width, int height) const;
    // Copies the surface (any pixel format; it is not changed) with its border into a page, making
    // a new page when none has room. False, with nothing placed, when the atlas does not take its
    // size or the renderer cannot make a page.
    bool place(SDL_Surface* surface, Slot& out);
    // Gives the slot's area back to its page. Draws already queued from it stay as they were.
    void release(const Slot& slot);

    // The page's texture; null for no page.
    SDL_Texture* texture(int page) const;
    int pageHeight(int page) const;
    std::size_t pageCount() const { return pages_.size(); }

    // A page's height is a whole number of these rows.
    static constexpr int kPageRows = 128;

private:
    struct Rect {
        int x, y, w, h;
    };
    struct Segment {
        int x, y, w;  // the skyline over columns [x, x + w) stands at row y
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int height = 0;
        std::vector<Segment> skyline;
        std::vector<Rect> freed;
    };
    bool makePage(int height);
    // Room for w x h pixels (border included) in `page` below row `limit`; false when there is none.
    bool find(Page& page, int w, int h, int limit, Rect& out);
    // Puts the skyline over the rectangle just taken.
    void raise(Page& page, const Rect& r);
    bool upload(SDL_Texture* page, SDL_Surface* surface, const Rect& padded);

    SDL_Renderer* renderer_;
    int side_ = kPageSide;
    std::vector<Page> pages_;
};

}  // namespace eng
