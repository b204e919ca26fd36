#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OffscreenBackend.h"
#include "engine/RenderBackend.h"
#include "engine/RenderLayer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/WindowBackend.h"

namespace eng {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

}  // namespace

Renderer::Renderer(std::string spritesDir, Log& log) : spritesDir_(std::move(spritesDir)), log_(log, "render") {}

void Renderer::addLayer(RenderLayer* layer) {
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void Renderer::removeLayer(RenderLayer* layer) { std::erase(layers_, layer); }

TextureCache& Renderer::texturesOf(RenderBackend& target) {
    if (!target.textures()) target.setTextures(std::make_unique<TextureCache>(target.renderer(), spritesDir_, log_.log()));
    return *target.textures();
}

void Renderer::render(World& world) {
    if (!window_) return;
    world.camera().setOutputSize(window_->width(), window_->height());
    draw(world, *window_, world.camera());
}

void Renderer::renderTo(World& world, OffscreenBackend& target) {
    Camera camera = world.camera();
    camera.setOutputSize(target.width(), target.height());
    draw(world, target, camera);
}

void Renderer::draw(World& world, RenderBackend& target, const Camera& camera) {
    SDL_Renderer* r = target.renderer();
    TextureCache& textures = texturesOf(target);
    current_ = &textures;

    const Color bg = camera.background;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(r);

    // Sprites in sorting order, scene order among equals (forEach visits in scene order and the
    // sort is stable).
    items_.clear();
    std::size_t index = 0;
    world.forEach([&](GameObject& o) {
        for (const auto& c : o.components()) {
            const auto* s = GameObject::as<Sprite>(c.get());
            if (s && s->visible && !s->image.empty() && s->color.a > 0) items_.push_back({s->sortingOrder, index++, &o, s});
        }
    });
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.order < b.order; });

    // First the placement of every sprite on screen, then the textures all of them need (made side
    // by side where many are new), then the drawing.
    const float ppu = camera.pixelsPerUnit();
    const float outW = static_cast<float>(target.width()), outH = static_cast<float>(target.height());
    textures.noteOutputSize(target.width(), target.height());
    draws_.clear();
    requests_.clear();
    for (const Item& it : items_) {
        const Sprite& s = *it.sprite;
        // The image's own size places it; its texture is made (or made larger) only once it is
        // known to be on screen, at the size it is drawn at.
        const TextureCache::Entry& info = textures.info(s.image);
        if (info.failed) continue;
        const float w = s.size.x > 0 ? s.size.x : static_cast<float>(info.width) / s.pixelsPerUnit;
        const float h = s.size.y > 0 ? s.size.y : static_cast<float>(info.height) / s.pixelsPerUnit;

        // Split the world transform into rotation, scale and a mirror in x. Transform2D::scale()
        // gives the mirror as a negative x scale; the rotation is then that of the unmirrored x axis.
        const Transform2D t = it.object->worldTransform();
        const Vec2 sc = t.scale();
        const bool mirrored = sc.x < 0;
        const float rotation = mirrored ? std::atan2(-t.b, -t.a) * kRadToDeg : std::atan2(t.b, t.a) * kRadToDeg;
        const float pw = w * std::fabs(sc.x) * ppu, ph = h * std::fabs(sc.y) * ppu;
        if (pw < 0.01f || ph < 0.01f) continue;

        const Vec2 p = camera.worldToScreen({t.tx, t.ty});
        const float radius = pw + ph;  // reaches every corner whatever the pivot and rotation
        if (p.x + radius < 0 || p.y + radius < 0 || p.x - radius > outW || p.y - radius > outH) continue;

        // The pivot inside the unrotated destination rectangle (y down); a mirror moves it across.
        const float px = (mirrored ? 1.0f - s.pivot.x : s.pivot.x) * pw;
        const float py = (1.0f - s.pivot.y) * ph;
        const float drawScale = std::max(pw / static_cast<float>(info.width), ph / static_cast<float>(info.height));
        draws_.push_back({&s, {p.x - px, p.y - py}, {pw, ph}, {px, py}, rotation, mirrored, drawScale});
        requests_.push_back({&s.image, drawScale});
    }
    textures.prepare(requests_);

    lastSprites_ = 0;
    for (const Draw& d : draws_) {
        const Sprite& s = *d.sprite;
        const TextureCache::Entry& tex = textures.get(s.image, d.drawScale);
        if (!tex.texture) continue;
        // The mods are set at every draw: the texture may be a page other sprites share.
        SDL_SetTextureColorMod(tex.texture, channel(s.color.r), channel(s.color.g), channel(s.color.b));
        SDL_SetTextureAlphaMod(tex.texture, channel(s.color.a));
        const SDL_Rect src{tex.x, tex.y, tex.textureWidth, tex.textureHeight};
        const SDL_FRect dst{d.topLeft.x, d.topLeft.y, d.size.x, d.size.y};
        const SDL_FPoint centre{d.centre.x, d.centre.y};
        // World rotation is counter-clockwise with y up; SDL's angle is clockwise with y down.
        SDL_RenderCopyExF(r, tex.texture, &src, &dst, -static_cast<double>(d.rotation), &centre,
                          d.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        ++lastSprites_;
    }

    std::vector<RenderLayer*> layers = layers_;
    std::stable_sort(layers.begin(), layers.end(), [](RenderLayer* a, RenderLayer* b) { return a->order() < b->order(); });
    const Viewport viewport = camera.viewport();
    for (RenderLayer* layer : layers) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        layer->draw(world, r, viewport);
    }

    target.present();
    current_ = nullptr;
}

}  // namespace eng
