// gb_bare_replay: a plain SDL2 loop that replays the draw calls gb_window_frame recorded, in a
// window opened as the game opens its own (BareWindow.h), vsync off, with the same textures (the
// game's pixels, read back from its renderer). Each frame replays one recorded frame, in turn:
// clear, every copy, rect and geometry call with its recorded state, present. Times `--frames`
// frames after `--warm-up` and prints one JSON line with the process's peak memory.
// `--window-only 1` opens the window, presents one cleared frame and reports the peak memory only:
// what SDL, the X connection and the driver take before any texture.
#include <SDL.h>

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

SDL_Texture* upload(SDL_Renderer* r, const bench::DrawTexture& t) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(t.pixels.data()), t.width, t.height, 32,
                                                        t.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!tex) throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
    return tex;
}

void replay(SDL_Renderer* r, const bench::DrawFrame& f, const std::vector<SDL_Texture*>& textures) {
    for (const DrawCall& c : f.calls) {
        SDL_Texture* t = c.texture >= 0 ? textures[static_cast<std::size_t>(c.texture)] : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, c.blend);
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, c.a);
        } else {
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        }
        const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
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
                SDL_RenderGeometry(r, t, f.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
                                   c.indexCount ? f.indices.data() + c.firstIndex : nullptr, static_cast<int>(c.indexCount));
                break;
        }
    }
    SDL_RenderPresent(r);
}

int run(int argc, char** argv) {
    const bench::Args args(argc, argv, {"--draws", "--frames", "--warm-up", "--window-only"});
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
    // The textures are made as they are read: the process never holds the file's pixels whole.
    std::vector<SDL_Texture*> textures;
    const bench::DrawList list =
        bench::DrawList::read(path, [&](const bench::DrawTexture& t) { textures.push_back(upload(r, t)); });
    if (list.frames.empty()) throw std::runtime_error(path + ": no frames recorded");
    if (window.outputWidth() != list.outputWidth || window.outputHeight() != list.outputHeight)
        throw std::runtime_error("the window's output is " + std::to_string(window.outputWidth()) + "x" +
                                 std::to_string(window.outputHeight()) + ", the recorded frames' " +
                                 std::to_string(list.outputWidth) + "x" + std::to_string(list.outputHeight));
    std::size_t next = 0;
    for (int i = 0; i < warmUp; ++i, next = (next + 1) % list.frames.size()) replay(r, list.frames[next], textures);
    bench::FrameTimes times;
    for (int i = 0; i < frames; ++i, next = (next + 1) % list.frames.size()) {
        const auto t0 = std::chrono::steady_clock::now();
        replay(r, list.frames[next], textures);
        times.add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf(
        "{\"renderer\":\"%s\",\"vsync\":%s,\"frames\":%zu,\"median_us\":%.1f,\"p10_us\":%.1f,\"p90_us\":%.1f,"
        "\"vmhwm_kib\":%ld,\"driver_mapped_kib\":%ld,\"draws_per_frame\":%.1f,\"textures\":%zu}\n",
        window.rendererName().c_str(), window.vsync() ? "true" : "false", times.count(), times.quantile(0.5),
        times.quantile(0.1), times.quantile(0.9), bench::peakResidentKib(), bench::driverMappedKib(),
        static_cast<double>(list.drawCount()) / static_cast<double>(list.frames.size()), list.textures.size());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::runMain("gb_bare_replay", run, argc, argv); }
