/*
 * Each wrapped SDL call lands in its __wrap_ function here, which notes the call if a recording is
 * on and then forwards it to SDL. One global recording, made by start and freed by take or the
 * destructor, gathers calls into the current frame; the present wrapper closes that frame, reads
 * back the textures still waiting and counts down. A texture gets its index at its first recorded
 * draw, and the update and destroy wrappers retire that index, so one index stands for one set of
 * pixels.
 */
#include "DrawRecorder.h"

#include <algorithm>
#include <map>
#include <stdexcept>

extern "C" {
// With the linker's --wrap option, __real_X is bound to SDL's own X. Code here calls these names
// to reach SDL without passing through the wrappers again.
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                             SDL_RendererFlip);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderDrawRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
void __real_SDL_RenderPresent(SDL_Renderer*);
void __real_SDL_DestroyTexture(SDL_Texture*);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
}

namespace bench {

namespace {

// The state of the one recording: the wrapped SDL calls below have no other way to reach it.
struct Recording {
    int framesLeft = 0;
    SDL_Renderer* renderer = nullptr;
    DrawList list;
    DrawFrame frame;
    // Keyed by address, which SDL may hand out again after a texture is destroyed, so an entry has
    // to go before its texture does.
    std::map<SDL_Texture*, std::int32_t> live;  // textures drawn and still alive -> their index
    std::vector<SDL_Texture*> unread;            // drawn since their index was given, pixels not read yet
};
// Null while no recording exists. It stays set after the last frame, until the recording is taken
// or dropped, so framesLeft has to be tested as well.
Recording* active = nullptr;

SDL_FRect toF(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

// The texture's pixels as ARGB8888: drawn with no blend and no mods into a target texture of its
// size, which is read back; the renderer's target and the texture's state are restored. Rows at the
// bottom that are all zero are left out (the unused part of a texture page).
void readBack(Recording& rec, SDL_Texture* t) {
    const std::int32_t index = rec.live.at(t);
    // The reference stays valid because nothing below adds to the texture list.
    DrawTexture& out = rec.list.textures[static_cast<std::size_t>(index)];
    Uint32 format = 0;
    int access = 0;
    SDL_QueryTexture(t, &format, &access, &out.width, &out.height);
    SDL_Renderer* r = rec.renderer;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.width, out.height);
    if (!target) throw std::runtime_error(std::string("cannot read a texture back: ") + SDL_GetError());
    SDL_BlendMode blend;
    Uint8 cr, cg, cb, ca;
    SDL_GetTextureBlendMode(t, &blend);
    SDL_GetTextureColorMod(t, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(t, &ca);
    // With blending or a colour mod left on, the copy would hold tinted or mixed pixels. The mods
    // are recorded per draw instead, so a replay would otherwise apply them twice.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    // May be null, which stands for the window itself; setting it back below works for both cases.
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    __real_SDL_RenderCopy(r, t, nullptr, nullptr);
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Has to run while the target is still set, since SDL reads from the current render target.
    // The pitch is in bytes, four for each pixel.
    const int read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), out.width * 4);
    SDL_SetRenderTarget(r, before);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, cr, cg, cb);
    SDL_SetTextureAlphaMod(t, ca);
    __real_SDL_DestroyTexture(target);
    // Thrown only after the renderer and the texture have their old state back and the target is
    // freed.
    if (read != 0) throw std::runtime_error(std::string("cannot read a texture back: ") + SDL_GetError());
    std::size_t rows = static_cast<std::size_t>(out.height);
    const auto w = static_cast<std::size_t>(out.width);
    // For a 256 x 256 page whose last non-zero pixel is in row 99, rows stops at 100 and 25600
    // pixels are kept. At least one row stays even when the whole texture is zero, because
    // DrawList::read rejects a texture without pixels.
    while (rows > 1 && std::all_of(out.pixels.begin() + static_cast<std::ptrdiff_t>((rows - 1) * w),
                                   out.pixels.begin() + static_cast<std::ptrdiff_t>(rows * w), [](std::uint32_t p) { return p == 0; }))
        --rows;
    out.pixels.resize(rows * w);
    out.pixels.shrink_to_fit();
}

void readUnread(Recording& rec) {
    for (SDL_Texture* t : rec.unread) readBack(rec, t);
    rec.unread.clear();
}

// The gate for draws and presents: gives the recording only if this call belongs to it, else null.
Recording* recordingOn(SDL_Renderer* r) {
    if (!active || active->framesLeft <= 0) return nullptr;
    // Drawing into a texture (a texture page copied into a taller one) is not a draw of the frame.
    if (SDL_GetRenderTarget(r)) return nullptr;
    // The first renderer to draw or present is the one recorded, and its output size is taken
    // once, here. Calls on any other renderer are forwarded but not noted.
    if (!active->renderer) {
        active->renderer = r;
        SDL_GetRendererOutputSize(r, &active->list.outputWidth, &active->list.outputHeight);
    }
    return active->renderer == r ? active : nullptr;
}

std::int32_t textureIndex(Recording& rec, SDL_Texture* t) {
    if (!t) return -1;
    if (auto it = rec.live.find(t); it != rec.live.end()) return it->second;
    const auto index = static_cast<std::int32_t>(rec.list.textures.size());
    // An empty entry reserves the index, so the draw can refer to it now while the pixels are
    // filled in later by readBack. With three textures known, the new one gets index 3.
    rec.list.textures.emplace_back();
    rec.live.emplace(t, index);
    rec.unread.push_back(t);
    return index;
}

// Blend mode and mods are copied at the time of the call, since the program may change them
// between two draws of the same texture.
DrawCall textured(Recording& rec, DrawCall::Kind kind, SDL_Texture* t) {
    DrawCall c;
    c.kind = kind;
    c.texture = textureIndex(rec, t);
    if (t) {
        SDL_GetTextureBlendMode(t, &c.blend);
        SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
        SDL_GetTextureAlphaMod(t, &c.a);
    }
    return c;
}

DrawCall untextured(SDL_Renderer* r, DrawCall::Kind kind) {
    DrawCall c;
    c.kind = kind;
    SDL_GetRenderDrawBlendMode(r, &c.blend);
    SDL_GetRenderDrawColor(r, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void addCopy(SDL_Renderer* r, DrawCall::Kind kind, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
             const SDL_FPoint* centre, SDL_RendererFlip flip) {
    Recording* rec = recordingOn(r);
    if (!rec) return;
    DrawCall c = textured(*rec, kind, t);
    // The rects and the centre are copied by value because the caller's pointers need not outlive
    // the call. A null pointer is kept as a false flag, distinct from a rect of zero size.
    if ((c.hasSrc = src != nullptr)) c.src = *src;
    if ((c.hasDst = dst != nullptr)) c.dst = *dst;
    if ((c.hasCentre = centre != nullptr)) c.centre = *centre;
    c.angle = angle;
    c.flip = flip;
    rec->frame.calls.push_back(c);
}

void addRect(SDL_Renderer* r, DrawCall::Kind kind, const SDL_FRect* rect) {
    Recording* rec = recordingOn(r);
    if (!rec) return;
    DrawCall c = untextured(r, kind);
    if ((c.hasDst = rect != nullptr)) c.dst = *rect;
    rec->frame.calls.push_back(c);
}

}  // namespace

// Drops a recording that was not taken, without reading back any waiting textures.
DrawRecorder::~DrawRecorder() {
    if (active) {
        delete active;
        active = nullptr;
    }
}

void DrawRecorder::start(int frames) {
    // A second start would replace the pointer and lose the running recording.
    if (active) throw std::runtime_error("a draw recording is already on");
    active = new Recording;
    active->framesLeft = frames;
}

bool DrawRecorder::recording() const { return active && active->framesLeft > 0; }

DrawList DrawRecorder::take() {
    if (!active) return {};
    // Textures drawn in a frame that was not presented are still waiting here. This has to come
    // before the list is moved out, as readBack writes into it. The unfinished frame's calls are
    // not part of the result.
    readUnread(*active);
    DrawList out = std::move(active->list);
    delete active;
    active = nullptr;
    return out;
}

}  // namespace bench

using bench::DrawCall;

extern "C" {

int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    if (bench::Recording* rec = bench::recordingOn(r)) rec->frame.calls.push_back(bench::untextured(r, DrawCall::Kind::clear));
    return __real_SDL_RenderClear(r);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    // Tested here as well as in recordingOn, so that an idle call skips the conversion to floats.
    if (bench::active) {
        const SDL_FRect f = dst ? bench::toF(*dst) : SDL_FRect{};
        bench::addCopy(r, DrawCall::Kind::copy, t, src, dst ? &f : nullptr, 0, nullptr, SDL_FLIP_NONE);
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
    if (bench::active) bench::addCopy(r, DrawCall::Kind::copy, t, src, dst, 0, nullptr, SDL_FLIP_NONE);
    return __real_SDL_RenderCopyF(r, t, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                             const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (bench::active) bench::addCopy(r, DrawCall::Kind::copyEx, t, src, dst, angle, centre, flip);
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (bench::active) {
        const SDL_FRect f = rect ? bench::toF(*rect) : SDL_FRect{};
        bench::addRect(r, DrawCall::Kind::fillRect, rect ? &f : nullptr);
    }
    return __real_SDL_RenderFillRect(r, rect);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    if (bench::active) bench::addRect(r, DrawCall::Kind::fillRect, rect);
    return __real_SDL_RenderFillRectF(r, rect);
}

int __wrap_SDL_RenderDrawRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (bench::active) {
        const SDL_FRect f = rect ? bench::toF(*rect) : SDL_FRect{};
        bench::addRect(r, DrawCall::Kind::drawRect, rect ? &f : nullptr);
    }
    return __real_SDL_RenderDrawRect(r, rect);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int nv, const int* indices, int ni) {
    // Calls without vertices are forwarded but leave no entry.
    if (bench::Recording* rec = bench::recordingOn(r); rec && vertices && nv > 0) {
        // Untextured geometry has no texture state to copy, so the renderer's draw blend mode is
        // recorded.
        DrawCall c = t ? bench::textured(*rec, DrawCall::Kind::geometry, t) : bench::untextured(r, DrawCall::Kind::geometry);
        bench::DrawFrame& f = rec->frame;
        // All geometry of a frame shares two arrays, and each draw keeps its offsets. After a draw
        // of 4 vertices and 6 indices, the next one starts at vertex 4 and index 6; its index
        // values are stored as passed, relative to its own first vertex.
        c.firstVertex = static_cast<std::uint32_t>(f.vertices.size());
        c.vertexCount = static_cast<std::uint32_t>(nv);
        f.vertices.insert(f.vertices.end(), vertices, vertices + nv);
        c.firstIndex = static_cast<std::uint32_t>(f.indices.size());
        // Without indices indexCount stays 0, which marks a draw that uses its vertices in order.
        if (indices && ni > 0) {
            c.indexCount = static_cast<std::uint32_t>(ni);
            f.indices.insert(f.indices.end(), indices, indices + ni);
        }
        f.calls.push_back(c);
    }
    return __real_SDL_RenderGeometry(r, t, vertices, nv, indices, ni);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* r) {
    // Presented first, so the read-back drawing below happens after the frame has been handed
    // over.
    __real_SDL_RenderPresent(r);
    if (bench::Recording* rec = bench::recordingOn(r)) {
        rec->list.frames.push_back(std::move(rec->frame));
        rec->frame = {};
        bench::readUnread(*rec);
        // On reaching 0, recordingOn returns null and later frames are not noted.
        --rec->framesLeft;
    }
}

// A texture page gets new images while it is drawn from: the draws after an update see other pixels
// than those before it, so its next draw records it as a new texture (the pixels of the old one are
// read first when they were not yet).
int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (bench::Recording* rec = bench::active; rec && t) {
        if (auto it = rec->live.find(t); it != rec->live.end()) {
            // The order matters: readBack looks the index up in live, so the entry is erased after
            // it, and the pixels have to be read before SDL overwrites them. A texture no longer
            // in unread was read at an earlier present and needs no second read.
            if (std::erase(rec->unread, t) > 0) bench::readBack(*rec, t);
            rec->live.erase(it);
        }
    }
    return __real_SDL_UpdateTexture(t, rect, pixels, pitch);
}

void __wrap_SDL_DestroyTexture(SDL_Texture* t) {
    if (bench::Recording* rec = bench::active; rec && t) {
        if (auto it = rec->live.find(t); it != rec->live.end()) {
            // Last chance to read the pixels, as the texture is gone after the forwarded call.
            // Erasing it from unread also keeps the next present from touching a dead pointer.
            if (std::erase(rec->unread, t) > 0) bench::readBack(*rec, t);
            rec->live.erase(it);
        }
    }
    __real_SDL_DestroyTexture(t);
}

}  // extern "C"
