// gb_bare_replay: a plain SDL2 loop that replays the draw calls gb_window_frame recorded, in a
// window opened as the game opens its own (BareWindow.h), vsync off, with the same textures (the
// game's pixels, read back from its renderer). Each frame replays one recorded frame, in turn:
// clear, every copy, rect and geometry call with its recorded state, present. Times `--frames`
// frames after `--warm-up` and prints one JSON line with the process's peak memory. The game's
// texture pages are made at their full size, as the game made them, with the rows it recorded filled.
// `--window-only 1` opens the window, presents one cleared frame and reports the peak memory only:
// what SDL, the X connection and the driver take before any texture.
// `--atlas 1` replays the same draws from one texture holding all of them (rows of images, each with
// a one-pixel border repeating its edge, as clamping to the edge would), each draw taking its image's
// part: what drawing from one atlas would cost (the game's own pages are parts of it then). Under
// llvmpipe every change of the bound texture stores the fragment state anew in the frame's binned
// scene, so before the game drew from texture pages the draws' ~1 900 changes a frame dominated the
// peak; one texture makes none.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "Args.h"
#include "BareWindow.h"
#include "DrawList.h"
#include "FrameTimes.h"
#include "PeakMemory.h"

namespace {

using bench::DrawCall;

// One texture page of the game's (2048 pixels wide) with its border fits.
constexpr int kAtlasWidth = 2050;

// The textures packed in rows into one page; where each landed.
struct Atlas {
    std::vector<SDL_Rect> slots;
    std::vector<std::uint32_t> pixels;
    int x = 1, y = 1, rowHeight = 0;
    SDL_Texture* page = nullptr;

    void add(const bench::DrawTexture& t) {
        if (t.width + 2 > kAtlasWidth) throw std::runtime_error("a texture wider than the atlas page");
        if (x + t.width + 1 > kAtlasWidth) x = 1, y += rowHeight + 2, rowHeight = 0;
        slots.push_back({x, y, t.width, t.height});
        // Only the rows it has pixels for; a draw never reads the unused rows below them.
        const int rows = t.rows();
        pixels.resize(std::max(pixels.size(), static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(y + rows + 1)), 0);
        for (int py = -1; py <= rows; ++py)
            for (int px = -1; px <= t.width; ++px) {
                const auto sx = static_cast<std::size_t>(std::clamp(px, 0, t.width - 1));
                const auto sy = static_cast<std::size_t>(std::clamp(py, 0, rows - 1));
                pixels[static_cast<std::size_t>(y + py) * kAtlasWidth + static_cast<std::size_t>(x + px)] =
                    t.pixels[sy * static_cast<std::size_t>(t.width) + sx];
            }
        x += t.width + 2;
        rowHeight = std::max(rowHeight, rows);
    }
};

SDL_Texture* upload(SDL_Renderer* r, const bench::DrawTexture& t) {
    if (t.rows() < t.height) {
        // A texture page of the game's: made at its full size, as the game made it, its used rows filled.
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
        const SDL_Rect used{0, 0, t.width, t.rows()};
        if (!tex || SDL_UpdateTexture(tex, &used, t.pixels.data(), t.width * 4) != 0)
            throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
        return tex;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(t.pixels.data()), t.width, t.height, 32,
                                                        t.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!tex) throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
    return tex;
}

void replay(SDL_Renderer* r, const bench::DrawFrame& f, const std::vector<SDL_Texture*>& textures, const Atlas* atlas) {
    std::vector<SDL_Vertex> moved;
    for (const DrawCall& c : f.calls) {
        SDL_Texture* t = c.texture >= 0 ? (atlas ? atlas->page : textures[static_cast<std::size_t>(c.texture)]) : nullptr;
        SDL_Rect slotSrc{};
        const SDL_Vertex* vertices = f.vertices.data() + c.firstVertex;
        if (atlas && c.texture >= 0) {
            const SDL_Rect& slot = atlas->slots[static_cast<std::size_t>(c.texture)];
            slotSrc = c.hasSrc ? SDL_Rect{slot.x + c.src.x, slot.y + c.src.y, c.src.w, c.src.h} : slot;
            if (c.kind == DrawCall::Kind::geometry) {
                int pw = 0, ph = 0;
                SDL_QueryTexture(atlas->page, nullptr, nullptr, &pw, &ph);
                moved.assign(vertices, vertices + c.vertexCount);
                for (SDL_Vertex& v : moved)
                    v.tex_coord = {(static_cast<float>(slot.x) + v.tex_coord.x * static_cast<float>(slot.w)) / static_cast<float>(pw),
                                   (static_cast<float>(slot.y) + v.tex_coord.y * static_cast<float>(slot.h)) / static_cast<float>(ph)};
                vertices = moved.data();
            }
        }
        if (t) {
            SDL_SetTextureBlendMode(t, c.blend);
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
        } else {
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        }
        const SDL_Rect* src = atlas && c.texture >= 0 ? &slotSrc : c.hasSrc ? &c.src : nullptr;
        const SDL_FRect* dst = c.hasDst ? &c.dst : nullptr;
        switch (c.kind) {
            case DrawCall::Kind::clear: SDL_RenderClear(r); break;
            case DrawCall::Kind::copy: SDL_RenderCopyF(r, t, src, dst); break;
            case DrawCall::Kind::copyEx:
                SDL_RenderCopyExF(r, t, src, dst, c.angle, c.hasCentre ? &c.centre : nullptr, c.flip);
                break;
            case DrawCall::Kind::fillRect: SDL_RenderFillRectF(r, dst); break;
            case DrawCall::Kind::drawRect: SDL_RenderDrawRectF(r, dst); break;
            case DrawCall::Kind::geometry:
                SDL_RenderGeometry(r, t, vertices, static_cast<int>(c.vertexCount),
                                   c.indexCount ? f.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount));
                break;
        }
    }
    SDL_RenderPresent(r);
}

int run(int argc, char** argv) {
    const bench::Args args(argc, argv, {"--draws", "--frames", "--warm-up", "--window-only", "--atlas"});
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (args.count("--window-only", 0, 0, 1) == 1) {
        bench::BareWindow window;
        SDL_RenderClear(window.renderer());
        SDL_RenderPresent(window.renderer());
        std::printf("{\"renderer\":\"%s\",\"vmhwm_kib\":%ld,\"driver_mapped_kib\":%ld}\n", window.rendererName().c_str(),
                    bench::peakResidentKib(), bench::driverMappedKib());
        return 0;
    }
    const std::string path = args.text("--draws");
    if (path.empty()) throw std::runtime_error("--draws FILE is needed (written by gb_window_frame)");
    const int frames = args.count("--frames", 500, 1, 1000000);
    const int warmUp = args.count("--warm-up", 200, 0, 1000000);
    bench::BareWindow window;
    SDL_Renderer* r = window.renderer();
    // The textures are made as they are read: the process never holds the file's pixels whole (with
    // --atlas it holds them once, in the page, until the page is made).
    const bool useAtlas = args.count("--atlas", 0, 0, 1) == 1;
    Atlas atlas;
    std::vector<SDL_Texture*> textures;
    const bench::DrawList list = bench::DrawList::read(path, [&](const bench::DrawTexture& t) {
        if (useAtlas) atlas.add(t);
        else textures.push_back(upload(r, t));
    });
    if (useAtlas) {
        bench::DrawTexture page;
        page.width = kAtlasWidth;
        page.height = static_cast<int>(atlas.pixels.size() / kAtlasWidth);
        page.pixels = std::move(atlas.pixels);
        atlas.page = upload(r, page);
        textures.push_back(atlas.page);
    }
    if (list.frames.empty()) throw std::runtime_error(path + ": no frames recorded");
    if (window.outputWidth() != list.outputWidth || window.outputHeight() != list.outputHeight)
        throw std::runtime_error("the window's output is " + std::to_string(window.outputWidth()) + "x" +
                                 std::to_string(window.outputHeight()) + ", the recorded frames' " +
                                 std::to_string(list.outputWidth) + "x" + std::to_string(list.outputHeight));
    std::size_t next = 0;
    for (int i = 0; i < warmUp; ++i, next = (next + 1) % list.frames.size()) replay(r, list.frames[next], textures, useAtlas ? &atlas : nullptr);
    bench::FrameTimes times;
    for (int i = 0; i < frames; ++i, next = (next + 1) % list.frames.size()) {
        const auto t0 = std::chrono::steady_clock::now();
        replay(r, list.frames[next], textures, useAtlas ? &atlas : nullptr);
        times.add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf(
        "{\"renderer\":\"%s\",\"atlas\":%s,\"vsync\":%s,\"frames\":%zu,\"median_us\":%.1f,\"p10_us\":%.1f,\"p90_us\":%.1f,"
        "\"vmhwm_kib\":%ld,\"driver_mapped_kib\":%ld,\"draws_per_frame\":%.1f,\"textures\":%zu,\"frame_bytes\":%zu}\n",
        window.rendererName().c_str(), useAtlas ? "true" : "false", window.vsync() ? "true" : "false", times.count(), times.quantile(0.5),
        times.quantile(0.1), times.quantile(0.9), bench::peakResidentKib(), bench::driverMappedKib(),
        static_cast<double>(list.drawCount()) / static_cast<double>(list.frames.size()), list.textures.size(), list.frameBytes());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::runMain("gb_bare_replay", run, argc, argv); }
