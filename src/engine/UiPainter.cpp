/*
 * Draws interface images and labels through an SDL renderer, scaling canvas boxes to output
 * pixels. A frame runs begin, the draws, then end: begin takes the viewport and advances a counter
 * that drawText stamps on its labels, and end frees labels long unused. drawImage chooses a
 * texture (from the cache, a grey copy, a rounded panel, or none) and passes it to drawFilled,
 * which hands partial radial fills to drawRadial. drawText keeps one texture per label and remakes
 * it when its inputs change, with fitText finding the size for shrinking labels.
 */
#include "engine/UiPainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FontCache.h"
#include "engine/InputText.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// A label not drawn for this many draws gives its texture back.
constexpr long long kTextKeepDraws = 120;
// Rounded panels are rendered per size; a resized window leaves old sizes behind.
constexpr std::size_t kMaxRounded = 64;

// Clamped before the cast, since a value above 1 would wrap round in 8 bits; 0.5 becomes 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// The surface stays the caller's to free. Null comes back on failure, with the reason in
// SDL_GetError.
SDL_Texture* toTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The largest box of the image's aspect ratio inside `b`, centred.
UiBox fitted(const UiBox& b, int w, int h) {
    // A box or image without area is returned as it is, which also keeps the divisions below away
    // from 0.
    if (w <= 0 || h <= 0 || b.w <= 0 || b.h <= 0) return b;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The box is wider than the image, so the height decides: a square image in a 200x100 box
    // becomes 100x100, moved right by 50.
    if (b.w / b.h > aspect) {
        const float fw = b.h * aspect;
        return {b.x + (b.w - fw) * 0.5f, b.y, fw, b.h};
    }
    const float fh = b.w / aspect;
    return {b.x, b.y + (b.h - fh) * 0.5f, b.w, fh};
}

// This aligns lines with one another inside the texture; place() then aligns the texture in its
// box.
int wrappedAlign(UiText::Align a) {
    return a == UiText::Align::centre ? TTF_WRAPPED_ALIGN_CENTER
         : a == UiText::Align::end    ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_LEFT;
}

// Serves both axes. With start 10, room 100 and size 40, centre gives 40 and end gives 70; content
// larger than the room spills out evenly when centred.
float place(float start, float room, float size, UiText::Align a) {
    return a == UiText::Align::centre ? start + (room - size) * 0.5f : a == UiText::Align::end ? start + room - size : start;
}

}  // namespace

// The cache is given the member spritesDir_, since the parameter has been moved from. Members are
// initialised in declaration order, so spritesDir_ must be declared before textures_.
UiPainter::UiPainter(SDL_Renderer* renderer, Log& log, std::string spritesDir, FontCache& fonts)
    : renderer_(renderer),
      log_(log, "ui"),
      spritesDir_(std::move(spritesDir)),
      fonts_(fonts),
      textures_(std::make_unique<TextureCache>(renderer, spritesDir_, log)) {}

// Grey copies may hold slots in the atlas inside textures_, so they are released here, while that
// member still exists. The renderer must still exist too.
UiPainter::~UiPainter() {
    for (auto& [k, t] : greys_) dropGrey(t);
    for (auto& [k, t] : rounded_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [k, e] : texts_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

// The texture holds one image and nothing else, so the sheet size equals the image size. `texture`
// may be null, which callers test.
UiPainter::Tex UiPainter::ownTexture(SDL_Texture* texture, int width, int height, float scale) {
    Tex t;
    t.texture = texture;
    t.width = t.sheetWidth = width;
    t.height = t.sheetHeight = height;
    t.scale = scale;
    return t;
}

// A page is shared with other images, so just the slot is given back; a texture of its own is
// destroyed. The reset makes a second call harmless.
void UiPainter::dropGrey(Tex& t) {
    if (t.page >= 0) textures_->atlas().release({t.page, t.x, t.y, t.width, t.height});
    else if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.page = -1;
}

// Keeps a fifth of the colour's distance from its brightness, then darkens to 62 %. White becomes
// 0.62 grey, and pure red about (0.27, 0.15, 0.15). Alpha is kept.
Color UiPainter::greyed(Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    auto mix = [l](float v) { return (l + (v - l) * 0.2f) * 0.62f; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

void UiPainter::begin(const Viewport& viewport) {
    viewport_ = viewport;
    ++serial_;
}

void UiPainter::end() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A label last drawn at count 10 survives end() at 130 and goes at 131.
        if (it->second.lastUsed + kTextKeepDraws < serial_) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

UiBox UiPainter::toOutput(const UiBox& b) const {
    const float s = viewport_.scale;
    return {b.x * s, b.y * s, b.w * s, b.h * s};
}

// ---------------------------------------------------------------------------------------------
// Images

const UiPainter::Tex& UiPainter::greyTexture(const std::string& image, float drawScale) {
    // Rasterised by the same rule as the coloured texture, from the image's own size.
    const TextureCache::Entry& info = textures_->info(image);
    // An existing copy is reused if the image failed, is not an SVG (its one size does for all
    // scales), or is already at the wanted scale.
    auto it = greys_.find(image);
    if (it != greys_.end() && (info.failed || !info.vector || textures_->wantedScale(drawScale, it->second.scale) == it->second.scale))
        return it->second;
    // Entered before the work starts, so an image that cannot be made still leaves an entry, with
    // a null texture that drawImage skips.
    if (it == greys_.end()) it = greys_.emplace(image, Tex{}).first;
    if (info.failed) return it->second;
    const float scale = info.vector ? textures_->wantedScale(drawScale, it->second.scale) : 1.0f;
    // A path that starts with a slash is taken as it stands instead of under the sprites folder.
    const std::string path = image[0] == '/' ? image : spritesDir_ + "/" + image;
    if (SDL_Surface* loaded = TextureCache::loadSurface(path, info.vector, info.width, info.height, scale)) {
        // This format puts red, green, blue and alpha in that byte order on every platform, which
        // the byte indexing below relies on.
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch, which may be more than width times 4.
                auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
                for (int x = 0; x < s->w; ++x) {
                    Uint8* p = row + x * 4;
                    // The weights add up to 1000, so the result stays within 255; full red gives
                    // 76. Alpha in p[3] is untouched.
                    const auto l = static_cast<Uint8>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
                    p[0] = p[1] = p[2] = l;
                }
            }
            SDL_UnlockSurface(s);
            // Into the pages the coloured images share, unless it is too large for them.
            TextureAtlas& atlas = textures_->atlas();
            TextureAtlas::Slot slot;
            // The old copy is dropped after its replacement exists, so a failure leaves the
            // smaller one in use.
            if (atlas.place(s, slot)) {
                dropGrey(it->second);
                Tex& t = it->second;
                t = {atlas.texture(slot.page), s->w, s->h, scale, slot.x, slot.y, atlas.pageSide(), atlas.pageHeight(slot.page), slot.page};
            } else if (SDL_Texture* t = toTexture(renderer_, s)) {
                dropGrey(it->second);
                it->second = ownTexture(t, s->w, s->h, scale);
            }
            SDL_FreeSurface(s);
        }
        SDL_FreeSurface(loaded);
    }
    // Tried once at this scale, whatever came of it.
    it->second.scale = scale;
    return it->second;
}

// White with the shape in its alpha, so one texture serves panels of different colours. The radius
// must be at most half of either side, or the clamp bounds below would cross.
const UiPainter::Tex& UiPainter::roundedTexture(int width, int height, int radius) {
    const auto key = std::make_tuple(width, height, radius);
    if (auto it = rounded_.find(key); it != rounded_.end()) return it->second;
    // The whole store is emptied when full; panels still shown are made again at their next draw.
    if (rounded_.size() >= kMaxRounded) {
        for (auto& [k, t] : rounded_)
            if (t.texture) SDL_DestroyTexture(t.texture);
        rounded_.clear();
    }
    // Stored even if it stays without a texture, so a size that failed is not tried again until
    // the store is emptied.
    Tex t;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
        const float r = static_cast<float>(radius), w = static_cast<float>(width), h = static_cast<float>(height);
        SDL_LockSurface(s);
        for (int y = 0; y < height; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < width; ++x) {
                // Coverage of the pixel by the rounded shape, from its centre's distance to the
                // nearest point of the inner rect (anti-aliased over one pixel).
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Along a straight side one of the two distances is 0, so just the corners are
                // cut. With radius 10, pixel (0, 0) is about 13.4 from the inner rect and gets
                // cover 0, while a pixel halfway along the left side is 9.5 away and gets 1.
                const float dx = px - std::clamp(px, r, w - r), dy = py - std::clamp(py, r, h - r);
                const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                Uint8* p = row + x * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = byte(cover);
            }
        }
        SDL_UnlockSurface(s);
        t = ownTexture(toTexture(renderer_, s), width, height);
        SDL_FreeSurface(s);
    }
    return rounded_.emplace(key, t).first->second;
}

void UiPainter::drawImage(const UiImage& img, const UiBox& box, const Look& look) {
    if (!img.enabled || img.fillAmount <= 0) return;
    Color c{img.color.r * look.tint.r, img.color.g * look.tint.g, img.color.b * look.tint.b, img.color.a * look.tint.a};
    if (look.grey) c = greyed(c);
    // Leaving here spares a fully transparent image from being loaded or rasterised.
    if (c.a <= 0) return;

    Tex tex;
    // Kept free of the press look, which is applied on the way to the output; applying it here as
    // well would count it twice.
    UiBox layoutBox = box;
    if (!img.image.empty()) {
        // Laid out by the image's own size; the texture is of about the size it is drawn at.
        const TextureCache::Entry& info = textures_->info(img.image);
        if (info.failed) return;  // the cache has logged it
        if (img.preserveAspect) layoutBox = fitted(box, info.width, info.height);
        const UiBox out = toOutput(look.press.apply(layoutBox));
        // The larger ratio gives enough detail on both axes: a 100x50 image drawn at 150x150 needs
        // 3, not 1.5.
        const float drawScale = std::max(out.w / static_cast<float>(info.width), out.h / static_cast<float>(info.height));
        if (look.grey) {
            tex = greyTexture(img.image, drawScale);
        } else {
            const TextureCache::Entry& e = textures_->get(img.image, drawScale);
            tex = {e.texture, e.textureWidth, e.textureHeight, e.scale, e.x, e.y, e.sheetWidth, e.sheetHeight, e.page};
        }
        if (!tex.texture) return;
    } else if (img.cornerRadius > 0) {
        // Rendered at the laid-out size; the press look only scales it a little.
        const UiBox o = toOutput(layoutBox);
        // Rounded to whole pixels, as the size is part of the key in the rounded store.
        const int w = static_cast<int>(std::lround(o.w)), h = static_cast<int>(std::lround(o.h));
        if (w <= 0 || h <= 0) return;
        // Capped at half the shorter side, as roundedTexture needs: a 40x20 panel asking for 15
        // gets 10.
        const int r = std::min({static_cast<int>(std::lround(img.cornerRadius * viewport_.scale * look.layoutScale)), w / 2, h / 2});
        tex = roundedTexture(w, h, r);
        if (!tex.texture) return;
    }
    // With neither an image nor rounded corners `tex` has no texture, and a plain rectangle is
    // filled. A grey look suppresses the glow.
    drawFilled(tex, toOutput(look.press.apply(layoutBox)), c, look.grey ? 0.0f : look.glow, img);
}

void UiPainter::drawFilled(const Tex& tex, const UiBox& out, Color color, float glow, const UiImage& img) {
    if (out.w <= 0 || out.h <= 0) return;
    const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    // A full radial fill covers the whole box, so it goes on as an ordinary rectangle and can
    // glow.
    if (img.fillMethod == UiImage::Fill::radial && f < 1) {
        drawRadial(tex, out, color, f, img.counterClockwise);
        return;
    }
    // The drawn part of the box and of the image, as fractions from the top-left corner.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (f < 1) {
        // y grows downwards, so a quarter filled from the bottom keeps v from 0.75 to 1, and from
        // the top 0 to 0.25.
        switch (img.fillOrigin) {
            case UiImage::Origin::left: u1 = f; break;
            case UiImage::Origin::right: u0 = 1 - f; break;
            case UiImage::Origin::bottom: v0 = 1 - f; break;
            case UiImage::Origin::top: v1 = f; break;
        }
    }
    if (!tex.texture && glow > 0) {
        // A plain colour glows by moving towards white.
        auto up = [glow](float v) { return v + (1 - v) * glow; };
        // A channel of 0.4 with a glow of 0.5 becomes 0.7; alpha stays.
        color = {up(color.r), up(color.g), up(color.b), color.a};
    }
    const SDL_Color sc = sdlColor(color);
    if (!tex.texture) {
        const SDL_FRect dst{out.x + u0 * out.w, out.y + v0 * out.h, (u1 - u0) * out.w, (v1 - v0) * out.h};
        // SDL's default draw mode overwrites, which would ignore the colour's alpha.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // Whole source pixels; the box is cut at the same fraction so the image is not stretched.
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    // At a fill of 0.33 a texture 10 pixels wide gives 3 pixels, and the box is then cut at 0.3
    // rather than 0.33.
    const int sx0 = static_cast<int>(std::lround(u0 * tw)), sx1 = static_cast<int>(std::lround(u1 * tw));
    const int sy0 = static_cast<int>(std::lround(v0 * th)), sy1 = static_cast<int>(std::lround(v1 * th));
    // A fill too small for one whole pixel draws nothing: 0.04 of 10 pixels rounds to 0.
    if (sx1 <= sx0 || sy1 <= sy0) return;
    // Offset by the image's place in the texture, since on a page the pixels around it belong to
    // other images.
    const SDL_Rect src{tex.x + sx0, tex.y + sy0, sx1 - sx0, sy1 - sy0};
    const SDL_FRect dst{out.x + static_cast<float>(sx0) / tw * out.w, out.y + static_cast<float>(sy0) / th * out.h,
                        static_cast<float>(sx1 - sx0) / tw * out.w, static_cast<float>(sy1 - sy0) / th * out.h};
    // Mods and blend mode are the texture's, which may be a page other images share: each draw sets
    // what it needs and leaves them as it found them.
    SDL_SetTextureColorMod(tex.texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(tex.texture, sc.a);
    SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
    if (glow > 0) {
        // A texture cannot be tinted above its own colours: the glow is a second, added copy.
        const Uint8 g = byte(glow);
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_ADD);
        // The alpha mod of the first copy still holds, so a faded image glows less.
        SDL_SetTextureColorMod(tex.texture, g, g, g);
        SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
        // Put back at once, or the next image drawn from the same page would be added instead of
        // blended.
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
}

void UiPainter::drawRadial(const Tex& tex, const UiBox& out, Color color, float amount, bool counterClockwise) {
    // A fan from the centre, sweeping from straight up, with a vertex wherever the sweep passes a
    // corner of the box, so that the covered part is exactly the swept sector of the box.
    const float hw = out.w * 0.5f, hh = out.h * 0.5f;
    const Vec2 c = out.centre();
    const float sweep = amount * 2 * kPi;
    // A quarter of a half turn for a square box, less for a tall one; it lies between 0 and a
    // right angle, which keeps the list below in rising order.
    const float corner = std::atan2(hw, hh);  // from straight up to the top-right corner
    std::vector<float> angles{0};
    // Corners past the end of the sweep are left out. Half a turn on a square box gives 0, 45, 135
    // and 180 degrees.
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (a < sweep) angles.push_back(a);
    angles.push_back(sweep);

    const SDL_Color sc = sdlColor(color);
    // Texture coordinates are fractions of the whole texture: on a page, of the image's part of it.
    const bool whole = tex.x == 0 && tex.y == 0 && tex.width == tex.sheetWidth && tex.height == tex.sheetHeight;
    // At least 1, so that the division is defined when there is no texture.
    const float sheetW = static_cast<float>(std::max(1, tex.sheetWidth)), sheetH = static_cast<float>(std::max(1, tex.sheetHeight));
    auto vertex = [&](Vec2 p) {
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = sc;
        // The point's place in the box as a fraction, so a partial sweep uncovers the image in
        // place instead of squeezing it.
        v.tex_coord = {(p.x - out.x) / out.w, (p.y - out.y) / out.h};
        if (!whole)
            v.tex_coord = {(static_cast<float>(tex.x) + v.tex_coord.x * static_cast<float>(tex.width)) / sheetW,
                           (static_cast<float>(tex.y) + v.tex_coord.y * static_cast<float>(tex.height)) / sheetH};
        return v;
    };
    std::vector<SDL_Vertex> verts{vertex(c)};
    for (float a : angles) {
        // Angle 0 points up, because y grows downwards. Counter-clockwise mirrors x, so the same
        // angles serve both directions.
        const float dx = std::sin(a) * (counterClockwise ? -1.0f : 1.0f), dy = -std::cos(a);
        // Distances along the ray to the side edges and to the top or bottom edge; the nearer is
        // where it leaves the box. A ray parallel to an edge gets a huge distance, so in a 200x100
        // box straight up stops after 50.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        verts.push_back(vertex({c.x + dx * t, c.y + dy * t}));
    }
    std::vector<int> indices;
    // Vertex 0 is the centre and the rest follow the rim in order, so 5 vertices make 3 triangles.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    // The tint is carried by the vertices here, not by the mods.
    if (tex.texture) {
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
    }
    SDL_RenderGeometry(renderer_, tex.texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// ---------------------------------------------------------------------------------------------
// Text

UiPainter::Fit UiPainter::fitText(const UiText& t, const std::string& shown, int pixels, int minPixels, const UiBox& room) {
    // Rounded down, so a part of a pixel does not count as room.
    const int roomW = static_cast<int>(std::floor(room.w)), roomH = static_cast<int>(std::floor(room.h));
    std::vector<std::string> paragraphs;
    // Empty lines are kept, and a newline at the end adds one more: "a\n\nb" gives 3 paragraphs.
    for (std::size_t from = 0;;) {
        const std::size_t nl = shown.find('\n', from);
        paragraphs.push_back(shown.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    const int count = static_cast<int>(paragraphs.size());
    // Each paragraph on one line.
    auto unbroken = [&](int px) {
        TTF_Font* font = fonts_.probe(t.font, t.bold, px);
        if (!font) return false;
        // One pixel of excess is allowed: 3 lines of 20 fit in a height of 59 but not in 58.
        if (count * TTF_FontLineSkip(font) > roomH + 1) return false;
        for (const std::string& line : paragraphs) {
            int w = 0, h = 0;
            // A measuring error counts as not fitting, so the search moves to a smaller size.
            if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return false;
            if (w > roomW) return false;
        }
        return true;
    };
    // Wrapped at the rect's width, within its height.
    auto wrappedLines = [&](int px) {
        TTF_Font* font = fonts_.probe(t.font, t.bold, px);
        if (!font) return -1;
        // Rendered just to learn the wrapped size; the pixels are thrown away.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(1, roomW)));
        if (!s) return -1;
        const int h = s->h, w = s->w;
        SDL_FreeSurface(s);
        const int skip = std::max(1, TTF_FontLineSkip(font));
        // Rounded to the nearest line count: with a skip of 20, a height of 50 gives 3 and 45
        // gives 2. A fit is at least 1, so -1 can stand for no fit.
        return h <= roomH + 1 && w <= roomW ? std::max(1, (h + skip / 2) / skip) : -1;
    };
    // Both tests hold (as good as always) at every size below one at which they hold: a binary
    // search finds the largest.
    auto largest = [&](auto&& ok) {
        // With sizes 10 to 20 and 14 the largest that fits, it tries 15, 12, 13 and 14. -1 is left
        // when none fits.
        int lo = minPixels, hi = pixels, best = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (ok(mid)) best = mid, lo = mid + 1;
            else hi = mid - 1;
        }
        return best;
    };
    // Unbroken lines are preferred, even where wrapping would allow larger letters.
    if (const int px = largest(unbroken); px > 0) return {px, count, true};
    if (t.wrap) {
        // The search returns the size alone, so the chosen size is measured once more for its line
        // count.
        if (const int px = largest([&](int p) { return wrappedLines(p) > 0; }); px > 0) return {px, wrappedLines(px), true};
    }
    // Nothing fits: the caller still draws at the smallest size and records that it does not fit.
    return {minPixels, count, false};
}

void UiPainter::drawText(const UiText& t, ObjectId owner, const UiBox& box, const Look& look) {
    if (!t.enabled || t.text.empty()) return;
    Color c{t.color.r * look.tint.r, t.color.g * look.tint.g, t.color.b * look.tint.b, t.color.a * look.tint.a};
    if (look.grey) c = greyed(c);
    if (c.a <= 0) return;
    const float toPixels = viewport_.scale * look.layoutScale;
    const int pixels = static_cast<int>(std::lround(t.size * toPixels));
    if (pixels < 1) return;
    const UiBox outBox = toOutput(box);
    // Width 0 tells SDL_ttf to break at newlines alone.
    const int wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::lround(outBox.w))) : 0;
    const int align = wrappedAlign(t.horizontal);
    // Factors of 0 or below, or of 1 or more, turn shrinking off.
    const bool shrink = t.shrinkToFit > 0 && t.shrinkToFit < 1;
    // A factor of 0.6 at 30 pixels allows shrinking down to 18; the result is at least 1 pixel.
    const int minPixels = shrink ? std::clamp(static_cast<int>(std::lround(static_cast<float>(pixels) * t.shrinkToFit)), 1, pixels) : pixels;
    // Zero without shrinking, so a change of the box's height alone does not remake such a label.
    const int fitWidth = shrink ? static_cast<int>(std::floor(outBox.w)) : 0;
    const int fitHeight = shrink ? static_cast<int>(std::floor(outBox.h)) : 0;

    TextEntry& e = texts_[TextKey{owner.index, owner.generation, &t}];
    // Stamped whether or not drawing succeeds, so a refused label keeps its entry and its failure
    // is remembered.
    e.lastUsed = serial_;
    // A refused label is retried when one of these inputs changes, not at every draw. The colour
    // is not compared, as it is applied while drawing.
    if ((!e.tex.texture && !e.refused) || e.text != t.text || e.pixels != pixels || e.wrapWidth != wrapWidth ||
        e.align != align || e.bold != t.bold || e.font != t.font || e.fitWidth != fitWidth || e.fitHeight != fitHeight ||
        e.minPixels != minPixels) {
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
        e = TextEntry{{}, t.text, t.font, pixels, wrapWidth, align, fitWidth, fitHeight, minPixels, t.bold, pixels, 0, true, serial_};
        // The early returns below leave this set, which keeps the same failure from being logged
        // at every frame.
        e.refused = true;  // until a texture is made
        bool cut = false;
        const std::string shown = UiText::drawable(t.text, &cut);
        if (cut)
            log_.warning("a text of " + std::to_string(t.text.size()) + " bytes is drawn cut to " +
                         std::to_string(UiText::kMaxDrawnLines) + " lines and " + std::to_string(UiText::kMaxDrawnBytes) +
                         " bytes: " + InputText::quoted(t.text, 40));
        if (shrink) {
            const Fit fit = fitText(t, shown, pixels, minPixels, outBox);
            e.drawnPixels = fit.pixels;
            e.fits = fit.fits;
        }
        TTF_Font* font = fonts_.get(t.font, t.bold, e.drawnPixels);
        if (!font) return;
        // Alignment is a setting of the font, which other labels may use with another one, so it
        // is set before the render.
        TTF_SetFontWrappedAlign(font, align);
        // White, tinted when drawn, so a colour change needs no new texture.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth));
        if (!s) {
            log_.error(std::string("text could not be drawn: ") + TTF_GetError() + " (" + InputText::quoted(t.text, 40) + ")");
            return;
        }
        const int skip = std::max(1, TTF_FontLineSkip(font));
        // The same rounding as in fitText, here from the surface that is really drawn.
        e.lines = std::max(1, (s->h + skip / 2) / skip);
        // Rounded up here, so a text 101 pixels wide still fits a box of 100.2.
        if (!shrink) e.fits = s->w <= static_cast<int>(std::ceil(outBox.w)) && s->h <= static_cast<int>(std::ceil(outBox.h));
        e.tex = ownTexture(toTexture(renderer_, s), s->w, s->h);
        if (!e.tex.texture)
            log_.error("text of " + std::to_string(s->w) + "x" + std::to_string(s->h) + " pixels could not be drawn: " +
                       SDL_GetError() + " (" + InputText::quoted(t.text, 40) + ")");
        e.refused = !e.tex.texture;
        SDL_FreeSurface(s);
    }
    // Converted back to the unit of the text's own size: 27 pixels at a factor of 1.5 are reported
    // as 18. Done before the null test, so a label whose texture failed is reported too.
    t.drawn = {static_cast<float>(e.drawnPixels) / toPixels, e.lines, e.fits};
    if (!e.tex.texture) return;

    // Placed in output pixels, then moved with the press look (which works on the canvas).
    const float s = viewport_.scale;
    const float w = static_cast<float>(e.tex.width), h = static_cast<float>(e.tex.height);
    // Divided by the viewport scale because toOutput multiplies by it again after the press look.
    const UiBox placed{place(outBox.x, outBox.w, w, t.horizontal) / s, place(outBox.y, outBox.h, h, t.vertical) / s, w / s,
                       h / s};
    const UiBox out = toOutput(look.press.apply(placed));
    // Whole pixels keep the glyphs crisp (no filtering between pixels).
    const SDL_FRect dst{std::round(out.x), std::round(out.y), out.w, out.h};
    const SDL_Color sc = sdlColor(c);
    // The texture belongs to this label alone, so the mods need no reset afterwards.
    SDL_SetTextureColorMod(e.tex.texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(e.tex.texture, sc.a);
    SDL_RenderCopyF(renderer_, e.tex.texture, nullptr, &dst);
}

}  // namespace eng
