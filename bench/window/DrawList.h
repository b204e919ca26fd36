#pragma once
// A recorded run of rendered frames: every draw call a frame made on its SDL renderer, in order,
// with the state it was drawn in (texture, source and destination rects, angle, centre, flip,
// colour and alpha mod, blend mode), and the pixels of every texture drawn (ARGB8888, read back
// from the renderer that drew them). Written by the window benchmark, replayed by the bare SDL2
// program. The file is this build's own: both sides are built from the same source.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct DrawCall {
    enum class Kind : std::uint8_t { clear, copy, copyEx, fillRect, drawRect, geometry };
    Kind kind = Kind::copy;
    std::int32_t texture = -1;  // index into DrawList::textures; -1: none (fills, untextured geometry)
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // the texture's (copies) or the renderer's draw mode
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha mod, or the draw colour
    bool hasSrc = false, hasDst = false, hasCentre = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;  // degrees clockwise, as SDL takes it
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry
};

struct DrawFrame {
    std::vector<DrawCall> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct DrawTexture {
    int width = 0, height = 0;          // the texture's size
    std::vector<std::uint32_t> pixels;  // ARGB8888, rows top to bottom; the rows below them are unused
    int rows() const { return width > 0 ? static_cast<int>(pixels.size() / static_cast<std::size_t>(width)) : 0; }
};

struct DrawList {
    int outputWidth = 0, outputHeight = 0;  // the renderer's output size in pixels
    std::vector<DrawTexture> textures;
    std::vector<DrawFrame> frames;

    std::size_t drawCount() const;           // over all frames
    std::size_t texturePixelBytes() const;   // what the textures' pixels take
    std::size_t frameBytes() const;          // what the frames' calls, vertices and indices take
    // Throws std::runtime_error naming the file when it cannot be written or read.
    void write(const std::string& path) const;
    static DrawList read(const std::string& path);
    // The same, handing each texture to `take` as it is read and keeping only its size (no pixels),
    // so that a reader which uploads them never holds all the pixels at once.
    static DrawList read(const std::string& path, const std::function<void(const DrawTexture&)>& take);
};

}  // namespace bench
