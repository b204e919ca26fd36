/*
 * Turns image files into textures and keeps one entry per image name. entry does the first lookup:
 * an SVG with a readable size only has that size noted, anything else is loaded at once. get and
 * prepare draw an SVG again when the wanted scale differs from the entry's, get on the spot and
 * prepare for a batch, whose surfaces are made on several threads. Both end in adopt, which puts
 * the surface into the atlas or else into a texture of its own.
 */
#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"

namespace eng {

namespace {

bool endsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}

// The value of attribute `name` inside one tag's text, or false.
bool attribute(const std::string& tag, const std::string& name, std::string& value) {
    // Tries each occurrence of the name until one stands alone and is followed by '='. Spaces
    // around '=' are allowed, and the value ends at the same kind of quote that opened it, so
    // width = '64px' gives 64px.
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: "stroke-width" is not "width".
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return false;
        const std::size_t close = tag.find(tag[p], p + 1);
        if (close == std::string::npos) return false;
        value = tag.substr(p + 1, close - p - 1);
        return true;
    }
    return false;
}

// A length in pixels: a finite number above 0, bare or in "px"; truncated to whole pixels as the
// rasteriser sizes its surface.
bool pixels(const std::string& text, int& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) return false;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
    if (!unit.empty() && unit != "px") return false;
    // Below 1 the cast would give 0 pixels, so 0.5 is refused, while 64.9 becomes 64. The largest
    // value taken is 32768. strtod also reads "inf" and "nan", hence the isfinite test.
    if (!std::isfinite(v) || v < 1 || v > 1 << 15) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string spritesDir, Log& log)
    : renderer_(renderer), dir_(std::move(spritesDir)), log_(log, "render"), atlas_(renderer) {}

// A texture with a page number belongs to the atlas and is shared with other images, so only an
// entry's own texture is destroyed here.
TextureCache::~TextureCache() {
    // The pages go with the atlas.
    for (auto& [name, e] : entries_)
        if (e.texture && e.page < 0) SDL_DestroyTexture(e.texture);
}

// Reads the entry's old place and size, so it has to run before those fields are overwritten.
void TextureCache::drop(Entry& e) {
    if (e.page >= 0) atlas_.release({e.page, e.x, e.y, e.textureWidth, e.textureHeight});
    else if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.page = -1;
}

// Picks the scale to rasterise at, at most 1. The current one is kept while stretching it by the
// slack still reaches the wanted scale; otherwise the result is rounded up to a whole step. If the
// slack were 0.25 and the step 0.125, a wanted 0.9 would need 0.72, or 5.76 steps, and so give 6
// steps, 0.75. A current scale of 0 is never kept.
float TextureCache::rasterScale(float drawScale, float current) {
    const float wanted = drawScale > 0 ? std::min(drawScale, 1.0f) : 0.0f;  // NaN reads as 0
    if (current > 0 && current * (1 + kScaleSlack) >= wanted) return current;
    const float steps = std::ceil(wanted / (1 + kScaleSlack) / kScaleStep);
    return std::clamp(steps * kScaleStep, kScaleStep, 1.0f);
}

bool TextureCache::documentSize(const std::string& text, int& width, int& height) {
    // The root element: the first "<svg" tag, up to its closing '>'.
    std::size_t at = text.find("<svg");
    // A longer name that merely begins with "svg" is passed over: white space must follow.
    while (at != std::string::npos && at + 4 < text.size() && !std::isspace(static_cast<unsigned char>(text[at + 4])))
        at = text.find("<svg", at + 1);
    if (at == std::string::npos) return false;
    const std::size_t close = text.find('>', at);
    if (close == std::string::npos) return false;
    const std::string tag = text.substr(at, close - at);
    std::string w, h;
    // width may already be written when the height turns out unusable, so the sizes count only on
    // true.
    return attribute(tag, "width", w) && attribute(tag, "height", h) && pixels(w, width) && pixels(h, height);
}

// Runs on prepare's worker threads too, so it must not touch the renderer or the cache's entries.
// The caller owns the surface, which is null on failure.
SDL_Surface* TextureCache::loadSurface(const std::string& path, bool vector, int width, int height, float scale) {
    if (!vector || width <= 0 || height <= 0) return IMG_Load(path.c_str());
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    // A 90 x 45 document at scale 0.5 becomes 45 x 23. The lower bound of 1 keeps a thin image
    // from rounding away to nothing.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here.
    SDL_RWclose(rw);
    return s;
}

std::string TextureCache::pathOf(const std::string& image) const {
    return image.empty() || image[0] == '/' ? image : dir_ + "/" + image;
}

// The entry is stored before anything is read, so a file that fails is remembered as failed and
// not read again at the next lookup.
TextureCache::Entry& TextureCache::entry(const std::string& image) {
    if (auto it = entries_.find(image); it != entries_.end()) return it->second;
    Entry& e = entries_.emplace(image, Entry{}).first->second;
    const std::string path = pathOf(image);
    e.vector = endsWithSvg(path);
    if (e.vector) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // Returns with no texture yet: get or prepare rasterises the image once a draw scale is
        // known.
        if (in && documentSize(text.str(), e.width, e.height)) return e;
        e.vector = false;  // no size of its own to read: taken at its document size, once
    }
    rasterise(image, e, 1.0f);
    return e;
}

void TextureCache::rasterise(const std::string& image, Entry& e, float scale) {
    adopt(image, e, loadSurface(pathOf(image), e.vector, e.width, e.height, scale), scale);
}

// Takes ownership of s, which may be null. The new texture is made before the old one is dropped,
// so a failure leaves the entry with the texture it had.
void TextureCache::adopt(const std::string& image, Entry& e, SDL_Surface* s, float scale) {
    TextureAtlas::Slot slot;
    const bool placed = s && atlas_.place(s, slot);
    SDL_Texture* own = s && !placed ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    if (placed || own) {
        drop(e);
        if (placed) {
            e.texture = atlas_.texture(slot.page);
            e.page = slot.page;
            e.x = slot.x, e.y = slot.y;
            // x, y and the sheet size let a caller find the image within the texture, whether that
            // is a shared page or the image's own.
            e.sheetWidth = atlas_.pageSide();
            e.sheetHeight = atlas_.pageHeight(slot.page);
        } else {
            SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
            e.texture = own;
            e.x = e.y = 0;
            e.sheetWidth = s->w, e.sheetHeight = s->h;
        }
        e.textureWidth = s->w;
        e.textureHeight = s->h;
        e.scale = scale;
        // A vector entry keeps its document size whatever scale it is drawn at; other images are
        // as large as their pixels.
        if (!e.vector) e.width = s->w, e.height = s->h;
    } else {
        // Logged once: an image that cannot be read is not tried again; one that cannot be made
        // larger keeps the texture it has.
        log_.error("image '" + image + "' could not be read: " + IMG_GetError());
        // Noting the scale as reached stops the next request for it from trying again.
        if (e.texture) e.scale = scale;
        else e.failed = true;
    }
    if (s) SDL_FreeSurface(s);
}

void TextureCache::prepare(const std::vector<Request>& requests) {
    struct Job {
        const std::string* image;
        Entry* entry;
        std::string path;
        float scale;
        SDL_Surface* surface = nullptr;
    };
    // Jobs point at entries while later requests may add new ones, so entries_ has to keep its
    // elements in place.
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        Entry& e = entry(*r.image);
        if (e.failed || !e.vector) continue;
        const float s = wantedScale(r.drawScale, e.scale);
        if (s == e.scale) continue;
        bool queued = false;
        // One job per image, at the largest scale asked for: requests that come to 0.5 and 1 make
        // a single job at 1.
        for (Job& j : jobs)
            if (j.entry == &e) j.scale = std::max(j.scale, s), queued = true;
        if (!queued) jobs.push_back({r.image, &e, pathOf(*r.image), s});
    }
    if (jobs.empty()) return;
    // Each worker takes the next job; the calling thread works too.
    std::atomic<std::size_t> next{0};
    // The atomic counter hands out each index once, so no two threads write the same job, and jobs
    // does not change size while they run.
    auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].surface = loadSurface(jobs[i].path, true, jobs[i].entry->width, jobs[i].entry->height, jobs[i].scale);
    };
    // Three jobs need at most two helpers beside the calling thread. hardware_concurrency may
    // return 0, which counts as one core and gives no helpers.
    const std::size_t helpers = std::min<std::size_t>({jobs.size() - 1, kMaxWorkers, std::max(1u, std::thread::hardware_concurrency()) - 1});
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < helpers; ++i) workers.emplace_back(work);
    work();
    // After the joins every surface is complete and can be read without locks.
    for (std::thread& w : workers) w.join();
    // Tallest first, which packs the pages closer; the images that could not be read first, in the
    // order they were asked for, so that their log lines keep it.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        const int ha = a.surface ? a.surface->h : INT_MAX, hb = b.surface ? b.surface->h : INT_MAX;
        return ha > hb;
    });
    // Back on the calling thread, as SDL's renderer calls are not meant for the workers.
    for (Job& j : jobs) adopt(*j.image, *j.entry, j.surface, j.scale);
}

const TextureCache::Entry& TextureCache::info(const std::string& image) { return entry(image); }

// After prepare has reached the scale, this finds nothing left to do. The texture in the returned
// entry is good until a later call draws the image again and drops it.
const TextureCache::Entry& TextureCache::get(const std::string& image, float drawScale) {
    Entry& e = entry(image);
    if (e.failed || !e.vector) return e;
    if (const float s = wantedScale(drawScale, e.scale); s != e.scale) rasterise(image, e, s);
    return e;
}

// Each change of size starts the count again at kSettleFrames, and each call with an unchanged
// size takes one off, so it counts frames if called once a frame. The first size ever noted is no
// change and starts no count.
void TextureCache::noteOutputSize(int width, int height) {
    const bool first = outputWidth_ < 0;
    if (width != outputWidth_ || height != outputHeight_) {
        outputWidth_ = width, outputHeight_ = height;
        if (!first) settleFrames_ = kSettleFrames;
    } else if (settleFrames_ > 0) {
        --settleFrames_;
    }
}

}  // namespace eng
