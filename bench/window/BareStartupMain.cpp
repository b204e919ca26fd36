// gb_bare_startup: the bare side of the start-up figure. A plain SDL2 program that opens the window
// as the game opens its own (BareWindow.h), loads the images listed in `--images` (one a line:
// those the game's first frame loaded, `PATH` at the image's own size or `PATH W H` for an SVG
// rasterised at W x H) as the game loads them, one after another (a texture made from each surface,
// blended), draws each once at its size, and presents. Timed from
// outside with libgb_first_present.so, like the game.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Args.h"
#include "BareWindow.h"

namespace {

int run(int argc, char** argv) {
    const bench::Args args(argc, argv, {"--images"});
    const std::string listPath = args.text("--images");
    if (listPath.empty()) throw std::runtime_error("--images FILE is needed (one image path a line)");
    std::ifstream in(listPath);
    if (!in) throw std::runtime_error(listPath + ": cannot be read");
    std::vector<std::string> paths;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) paths.push_back(line);

    bench::BareWindow window;
    SDL_Renderer* r = window.renderer();
    std::vector<SDL_Texture*> textures;
    for (const std::string& line : paths) {
        std::string p = line;
        int w = 0, h = 0;
        if (const auto sp = line.rfind(' '); sp != std::string::npos) {
            const auto sp2 = line.rfind(' ', sp - 1);
            if (sp2 != std::string::npos && std::sscanf(line.c_str() + sp2 + 1, "%d %d", &w, &h) == 2 && w > 0 && h > 0)
                p = line.substr(0, sp2);
            else
                w = h = 0;
        }
        SDL_Surface* s = nullptr;
        if (w > 0) {
            if (SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb")) {
                s = IMG_LoadSizedSVG_RW(rw, w, h);
                SDL_RWclose(rw);
            }
        } else {
            s = IMG_Load(p.c_str());
        }
        if (!s) throw std::runtime_error(listPath + ": image '" + p + "' cannot be loaded: " + IMG_GetError());
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        if (!t) throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (SDL_Texture* t : textures) {
        SDL_Rect dst{0, 0, 0, 0};
        SDL_QueryTexture(t, nullptr, nullptr, &dst.w, &dst.h);
        SDL_RenderCopy(r, t, nullptr, &dst);
    }
    SDL_RenderPresent(r);
    std::printf("{\"images\":%zu}\n", paths.size());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::runMain("gb_bare_startup", run, argc, argv); }
