/*
 * Saves a draw list to a flat binary file and loads it back, checking it on the way in. The order
 * is fixed and has to match in write and read: magic, output size, texture count, each texture's
 * size and pixels, frame count, then each frame's calls, vertices and indices. Vectors go out as a
 * 64-bit count followed by the raw bytes of their elements, so the file depends on the struct
 * layout and byte order of the program that wrote it. Textures come before frames, which lets read
 * check a draw's texture index as soon as its frame is loaded.
 */
#include "DrawList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace bench {

namespace {

// Exactly eight characters with no terminating null, hence sizeof for the length and memcmp for
// the comparison.
constexpr char kMagic[8] = {'G', 'B', 'D', 'R', 'A', 'W', '0', '1'};
// Far above any frame or texture the game makes: a larger count means a damaged file.
constexpr std::uint64_t kMaxCount = 1u << 28;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

template <class T>
void put(std::FILE* f, const T* data, std::size_t n, const std::string& path) {
    // Raw byte copies are only defined for trivially copyable types, so adding a string or vector
    // to DrawCall would stop the build here.
    static_assert(std::is_trivially_copyable_v<T>);
    if (n && std::fwrite(data, sizeof(T), n, f) != n) throw std::runtime_error(path + ": cannot write the draw list");
}

template <class T>
void putVector(std::FILE* f, const std::vector<T>& v, const std::string& path) {
    const std::uint64_t n = v.size();
    put(f, &n, 1, path);
    put(f, v.data(), v.size(), path);
}

template <class T>
void get(std::FILE* f, T* data, std::size_t n, const std::string& path) {
    if (n && std::fread(data, sizeof(T), n, f) != n) throw std::runtime_error(path + ": the draw list ends early");
}

template <class T>
std::vector<T> getVector(std::FILE* f, const std::string& path, const char* what) {
    std::uint64_t n = 0;
    get(f, &n, 1, path);
    // Checked before the vector is sized from it, so a damaged count such as 2^60 ends in this
    // error and not in an attempt to allocate that much.
    if (n > kMaxCount) throw std::runtime_error(path + ": " + what + " count " + std::to_string(n) + " is out of range");
    std::vector<T> v(static_cast<std::size_t>(n));
    get(f, v.data(), v.size(), path);
    return v;
}

}  // namespace

std::size_t DrawList::drawCount() const {
    std::size_t n = 0;
    for (const DrawFrame& f : frames) n += f.calls.size();
    return n;
}

std::size_t DrawList::texturePixelBytes() const {
    std::size_t n = 0;
    for (const DrawTexture& t : textures) n += t.pixels.size() * sizeof(std::uint32_t);
    return n;
}

std::size_t DrawList::frameBytes() const {
    // Capacity, not size, since this counts the memory held, spare room included.
    std::size_t n = 0;
    for (const DrawFrame& f : frames)
        n += f.calls.capacity() * sizeof(DrawCall) + f.vertices.capacity() * sizeof(SDL_Vertex) + f.indices.capacity() * sizeof(int);
    return n;
}

void DrawList::write(const std::string& path) const {
    File f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) throw std::runtime_error(path + ": cannot open for writing");
    put(f.get(), kMagic, sizeof kMagic, path);
    const std::int32_t size[2] = {outputWidth, outputHeight};
    put(f.get(), size, 2, path);
    const std::uint64_t nt = textures.size();
    put(f.get(), &nt, 1, path);
    for (const DrawTexture& t : textures) {
        const std::int32_t wh[2] = {t.width, t.height};
        put(f.get(), wh, 2, path);
        putVector(f.get(), t.pixels, path);
    }
    const std::uint64_t nf = frames.size();
    put(f.get(), &nf, 1, path);
    for (const DrawFrame& fr : frames) {
        putVector(f.get(), fr.calls, path);
        putVector(f.get(), fr.vertices, path);
        putVector(f.get(), fr.indices, path);
    }
}

// An empty function tests false in the other overload, so the pixels stay in the list.
DrawList DrawList::read(const std::string& path) { return read(path, {}); }

DrawList DrawList::read(const std::string& path, const std::function<void(const DrawTexture&)>& take) {
    File f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) throw std::runtime_error(path + ": cannot open the draw list");
    char magic[sizeof kMagic];
    get(f.get(), magic, sizeof magic, path);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) throw std::runtime_error(path + ": not a draw list of this build");
    DrawList d;
    std::int32_t size[2];
    get(f.get(), size, 2, path);
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 16384 || size[1] > 16384)
        throw std::runtime_error(path + ": output size out of range");
    d.outputWidth = size[0];
    d.outputHeight = size[1];
    std::uint64_t nt = 0;
    get(f.get(), &nt, 1, path);
    if (nt > kMaxCount) throw std::runtime_error(path + ": texture count out of range");
    d.textures.resize(static_cast<std::size_t>(nt));
    for (DrawTexture& t : d.textures) {
        std::int32_t wh[2];
        get(f.get(), wh, 2, path);
        t.width = wh[0];
        t.height = wh[1];
        t.pixels = getVector<std::uint32_t>(f.get(), path, "pixel");
        // The width is tested first so that the modulo never divides by zero. Fewer rows than the
        // height are accepted, as trailing rows may have been left out: for a 64 x 64 texture, 640
        // pixels are 10 rows and pass, 650 fail as a broken row, and 4160 fail as 65 rows.
        if (t.width <= 0 || t.height <= 0 || t.pixels.empty() || t.pixels.size() % static_cast<std::size_t>(t.width) != 0 ||
            t.pixels.size() > static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height))
            throw std::runtime_error(path + ": a texture's size does not match its pixels");
        if (take) {
            take(t);
            t.pixels = {};
        }
    }
    std::uint64_t nf = 0;
    get(f.get(), &nf, 1, path);
    if (nf > kMaxCount) throw std::runtime_error(path + ": frame count out of range");
    d.frames.resize(static_cast<std::size_t>(nf));
    for (DrawFrame& fr : d.frames) {
        fr.calls = getVector<DrawCall>(f.get(), path, "draw");
        fr.vertices = getVector<SDL_Vertex>(f.get(), path, "vertex");
        fr.indices = getVector<int>(f.get(), path, "index");
        for (const DrawCall& c : fr.calls) {
            // The sums are made in 64 bits: in 32, a first vertex of 4294967295 plus a count of 2
            // would wrap to 1 and pass.
            if (c.texture < -1 || c.texture >= static_cast<std::int32_t>(d.textures.size()) ||
                c.firstVertex + static_cast<std::uint64_t>(c.vertexCount) > fr.vertices.size() ||
                c.firstIndex + static_cast<std::uint64_t>(c.indexCount) > fr.indices.size())
                throw std::runtime_error(path + ": a draw refers past the recorded textures or vertices");
            // Indices count from the draw's own first vertex, so the limit is its vertexCount and
            // not the size of the frame's vertex array.
            for (std::uint32_t i = 0; i < c.indexCount; ++i) {
                const int v = fr.indices[c.firstIndex + i];
                if (v < 0 || static_cast<std::uint32_t>(v) >= c.vertexCount)
                    throw std::runtime_error(path + ": a geometry index is out of range");
            }
        }
    }
    return d;
}

}  // namespace bench
