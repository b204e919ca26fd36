// libgb_first_present.so, loaded with LD_PRELOAD into any SDL2 program (the game or the bare
// start-up program) to time its start-up from outside, without touching the program:
// - the first SDL_RenderPresent is passed to SDL, then the monotonic clock (CLOCK_MONOTONIC,
//   nanoseconds) and the peak resident set (VmHWM, KiB) are written to the file named by
//   GB_FIRST_PRESENT_OUT as `present_ns N` and `vmhwm_kib N`, and the process ends at once
//   (_exit(0)): what comes after the first frame is not start-up;
// - while GB_IMAGE_LIST_OUT names a file, every image loaded before that first present is appended
//   to it, one a line: `PATH` for IMG_Load (at the image's own size), `PATH W H` for an SVG
//   rasterised at W x H pixels (IMG_LoadSizedSVG_RW on a file opened with SDL_RWFromFile): the
//   images the first frame needed, at the sizes it made them. Loads may come from several threads.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_RWops;

namespace {

template <class F>
F next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "first-present stamp: no %s to pass on to\n", name);
        _exit(3);
    }
    return reinterpret_cast<F>(f);
}

long peakKib() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

std::mutex gListMutex;
std::map<const SDL_RWops*, std::string> gOpenFiles;  // streams from SDL_RWFromFile -> their path

void listImage(const std::string& line) {
    const char* out = std::getenv("GB_IMAGE_LIST_OUT");
    if (!out) return;
    const std::lock_guard<std::mutex> lock(gListMutex);
    if (std::FILE* f = std::fopen(out, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* r) {
    static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(r);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    if (const char* out = std::getenv("GB_FIRST_PRESENT_OUT")) {
        if (std::FILE* f = std::fopen(out, "w")) {
            std::fprintf(f, "present_ns %lld\nvmhwm_kib %ld\n", ns, peakKib());
            std::fclose(f);
        }
    }
    _exit(0);
}

extern "C" __attribute__((visibility("default"))) SDL_Surface* IMG_Load(const char* file) {
    static auto real = next<SDL_Surface* (*)(const char*)>("IMG_Load");
    if (file) listImage(file);
    return real(file);
}

extern "C" __attribute__((visibility("default"))) SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    static auto real = next<SDL_RWops* (*)(const char*, const char*)>("SDL_RWFromFile");
    SDL_RWops* rw = real(file, mode);
    if (rw && file && std::getenv("GB_IMAGE_LIST_OUT")) {
        const std::lock_guard<std::mutex> lock(gListMutex);
        gOpenFiles[rw] = file;
    }
    return rw;
}

extern "C" __attribute__((visibility("default"))) SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    static auto real = next<SDL_Surface* (*)(SDL_RWops*, int, int)>("IMG_LoadSizedSVG_RW");
    std::string path;
    {
        const std::lock_guard<std::mutex> lock(gListMutex);
        const auto it = gOpenFiles.find(src);
        if (it != gOpenFiles.end()) {
            path = it->second;
            gOpenFiles.erase(it);
        }
    }
    if (!path.empty()) listImage(path + " " + std::to_string(width) + " " + std::to_string(height));
    return real(src, width, height);
}
