/*
 * Packs small images into shared texture pages. place checks the size with takes, asks find for
 * room in one page after another, makes a page when none has room, and lets upload copy the pixels
 * with their border. find tries the released areas before the skyline, which raise then lifts over
 * the area taken. Pages are only appended, so the page number in a slot stays valid. release
 * returns an area to its page's freed list and does not lower the skyline.
 */
#include "engine/TextureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

// For v = 300 and step = 128: 427 / 128 is 3 whole steps, so 384.
int roundUp(int v, int step) { return (v + step - 1) / step * step; }

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // 0: the renderer names no limit (the software renderer).
        if (info.max_texture_width > 0) side_ = std::min(side_, info.max_texture_width);
        if (info.max_texture_height > 0) side_ = std::min(side_, info.max_texture_height);
    }
}

// Must run before the renderer is destroyed, as that frees the renderer's textures itself.
TextureAtlas::~TextureAtlas() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

bool TextureAtlas::takes(int width, int height) const {
    // The border counts. On a page side of 2048 an image side may reach 1022 pixels (1024 with
    // border), and a square image 510, since 512 x 512 is exactly a sixteenth of the page.
    const long long w = width + 2 * kBorder, h = height + 2 * kBorder, side = side_;
    return width > 0 && height > 0 && 2 * w <= side && 2 * h <= side && 16 * w * h <= side * side;
}

SDL_Texture* TextureAtlas::texture(int page) const {
    return page >= 0 && static_cast<std::size_t>(page) < pages_.size() ? pages_[static_cast<std::size_t>(page)].texture : nullptr;
}

int TextureAtlas::pageHeight(int page) const {
    return page >= 0 && static_cast<std::size_t>(page) < pages_.size() ? pages_[static_cast<std::size_t>(page)].height : 0;
}

bool TextureAtlas::makePage(int height) {
    // A padded height of 300 gives 384 rows, one of 128 or less gives 128, unless side_ is
    // smaller.
    const int h = std::min(side_, roundUp(std::max(height, kPageRows), kPageRows));
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side_, h);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    pages_.push_back({t, h, {{0, 0, side_}}, {}});
    return true;
}

bool TextureAtlas::find(Page& page, int w, int h, int limit, Rect& out) {
    // A freed area first, the smallest that holds it; what is left of it stays free.
    auto best = page.freed.end();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it)
        if (it->w >= w && it->h >= h && (best == page.freed.end() || it->w * it->h < best->w * best->h)) best = it;
    if (best != page.freed.end()) {
        // Copied first, because erase invalidates best. Taking 60 x 30 from a freed 100 x 50
        // leaves 40 x 30 to its right and 100 x 20 below it.
        const Rect r = *best;
        page.freed.erase(best);
        out = {r.x, r.y, w, h};
        if (r.w > w) page.freed.push_back({r.x + w, r.y, r.w - w, h});
        if (r.h > h) page.freed.push_back({r.x, r.y + h, r.w, r.h - h});
        return true;
    }
    // Else the lowest place on the skyline (the leftmost among equals), starting at a segment.
    int bestTop = limit + 1, bestX = 0, bestY = 0;
    for (std::size_t i = 0; i < page.skyline.size(); ++i) {
        const int x = page.skyline[i].x;
        // Segments run from left to right, so once one starts too far right for w, the later ones
        // do too.
        if (x + w > side_) break;
        int y = 0;
        // The rectangle rests on the highest segment under its width. Gaps above lower segments
        // are covered by it and not offered again.
        for (std::size_t j = i; j < page.skyline.size() && page.skyline[j].x < x + w; ++j) y = std::max(y, page.skyline[j].y);
        if (y + h < bestTop) bestTop = y + h, bestX = x, bestY = y;
    }
    if (bestTop > limit) return false;
    out = {bestX, bestY, w, h};
    raise(page, out);
    return true;
}

// Keeps the segments in order of x, covering the page's width without gaps. On an empty page 2048
// wide, a 100 x 50 rectangle leaves {0, 50, 100} and {100, 0, 1948}. A 60 x 50 one then goes to x
// = 100, and after the merge the skyline is {0, 50, 160} and {160, 0, 1888}.
void TextureAtlas::raise(Page& page, const Rect& r) {
    std::vector<Segment> next;
    next.reserve(page.skyline.size() + 2);
    bool placed = false;
    for (const Segment& s : page.skyline) {
        const int end = s.x + s.w;
        if (end <= r.x || s.x >= r.x + r.w) {
            if (!placed && s.x >= r.x + r.w) next.push_back({r.x, r.y + r.h, r.w}), placed = true;
            next.push_back(s);
            continue;
        }
        // The parts of this segment left and right of the rectangle stay.
        if (s.x < r.x) next.push_back({s.x, s.y, r.x - s.x});
        if (!placed) next.push_back({r.x, r.y + r.h, r.w}), placed = true;
        if (end > r.x + r.w) next.push_back({r.x + r.w, s.y, end - (r.x + r.w)});
    }
    if (!placed) next.push_back({r.x, r.y + r.h, r.w});
    // Neighbours at one height become one segment.
    page.skyline.clear();
    for (const Segment& s : next) {
        if (!page.skyline.empty() && page.skyline.back().y == s.y) page.skyline.back().w += s.w;
        else page.skyline.push_back(s);
    }
}

bool TextureAtlas::upload(SDL_Texture* page, SDL_Surface* surface, const Rect& padded) {
    // Converts into a copy, which leaves the caller's surface as it was and makes each pixel one
    // 32-bit value.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return false;
    // The image with its border: each border pixel repeats the nearest edge pixel.
    const int w = s->w, h = s->h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(padded.w) * static_cast<std::size_t>(padded.h));
    SDL_LockSurface(s);
    for (int py = 0; py < padded.h; ++py) {
        // An image of 10 rows has 12 padded ones: py 0 and 1 both read row 0, py 10 and 11 both
        // read row 9.
        const int sy = std::clamp(py - kBorder, 0, h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(sy) * s->pitch);
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(padded.w);
        // Writes one pixel at each end of the row, which fills the border only while kBorder is 1.
        out[0] = row[0];
        std::memcpy(out + kBorder, row, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        out[padded.w - 1] = row[w - 1];
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    const SDL_Rect r{padded.x, padded.y, padded.w, padded.h};
    return SDL_UpdateTexture(page, &r, pixels.data(), padded.w * 4) == 0;
}

bool TextureAtlas::place(SDL_Surface* surface, Slot& out) {
    if (!surface || !takes(surface->w, surface->h)) return false;
    const int w = surface->w + 2 * kBorder, h = surface->h + 2 * kBorder;
    Rect room{};
    // Room in a page, else a new page.
    std::size_t at = 0;
    while (at < pages_.size() && !find(pages_[at], w, h, pages_[at].height, room)) ++at;
    if (at == pages_.size()) {
        if (!makePage(h) || !find(pages_.back(), w, h, pages_.back().height, room)) return false;
    }
    // Taken only now, because makePage may move the elements of pages_.
    Page& page = pages_[at];
    if (!upload(page.texture, surface, room)) {
        // find has already taken the room, so a failed copy hands it back for a later image.
        page.freed.push_back(room);
        return false;
    }
    out = {static_cast<int>(at), room.x + kBorder, room.y + kBorder, surface->w, surface->h};
    return true;
}

// The slot describes the image's own pixels, so the border is added back here. A slot must be
// released only once: a second release would offer the same area to two images.
void TextureAtlas::release(const Slot& slot) {
    if (slot.page < 0 || static_cast<std::size_t>(slot.page) >= pages_.size()) return;
    pages_[static_cast<std::size_t>(slot.page)].freed.push_back(
        {slot.x - kBorder, slot.y - kBorder, slot.width + 2 * kBorder, slot.height + 2 * kBorder});
}

}  // namespace eng
