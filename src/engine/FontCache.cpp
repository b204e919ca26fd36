/*
 * Turns a font name, style and pixel size into an open SDL_ttf font. Both get() and probe() go
 * through pathOf(), which starts the library on first use and remembers each search, misses
 * included; open() then loads the file. get() keeps a font per path, size and style, while probe()
 * keeps one per path and style and resizes it. Callers only borrow the pointers: the cache closes
 * the fonts itself.
 */
#include "engine/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Open sizes beyond this are dropped (a window resized many times leaves many sizes behind).
constexpr std::size_t kMaxOpenFonts = 48;

constexpr const char* kSystemFontDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                           "/usr/share/fonts/TTF", "/usr/local/share/fonts", "/usr/share/fonts"};
}  // namespace

FontCache::FontCache(Log& log, std::vector<std::string> dirs) : log_(log, "fonts"), dirs_(std::move(dirs)) {}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    for (auto& [key, p] : probes_)
        if (p.font) TTF_CloseFont(p.font);
    // Comes after the closing loops, as fonts must be closed while the library is still running.
    if (ttfReady_) TTF_Quit();
}

std::string FontCache::locate(const std::string& file, const std::vector<std::string>& dirs) {
    std::error_code ec;
    if (!file.empty() && file.front() == '/') return fs::is_regular_file(file, ec) ? file : std::string();
    std::vector<std::string> all = dirs;
    all.insert(all.end(), std::begin(kSystemFontDirs), std::end(kSystemFontDirs));
    for (const std::string& d : all)
        if (fs::is_regular_file(fs::path(d) / file, ec)) return (fs::path(d) / file).string();
    // Some systems keep fonts one or two folders further down.
    for (const std::string& root : {std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts")}) {
        if (!fs::is_directory(root, ec)) continue;
        // The error_code forms make a folder that cannot be read end the walk instead of throwing.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == file && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}

const std::string* FontCache::pathOf(const std::string& file, bool bold) {
    if (!ttfReady_) {
        // A failed start leaves ttfReady_ false, so the next request tries again and logs again.
        if (TTF_Init() != 0) {
            log_.error(std::string("the font library did not start: ") + TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    const std::string name = !file.empty() ? file : bold ? kBold : kRegular;
    auto p = paths_.find(name);
    if (p == paths_.end()) {
        // A miss is stored as an empty path, so it is searched for and logged once. Map entries do
        // not move, so the returned pointer stays good as others are added.
        p = paths_.emplace(name, locate(name, dirs_)).first;
        if (p->second.empty()) log_.error("font '" + name + "' not found");
    }
    return p->second.empty() ? nullptr : &p->second;
}

TTF_Font* FontCache::open(const std::string& path, bool bold, bool custom, int pixels) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) log_.error("font '" + path + "' could not be opened: " + TTF_GetError());
    // A bold request for a regular file (a custom font) is drawn in the font's bold style.
    else if (bold && custom) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    return font;
}

TTF_Font* FontCache::get(const std::string& file, bool bold, int pixels) {
    if (pixels < 1) return nullptr;
    const std::string* path = pathOf(file, bold);
    if (!path) return nullptr;
    const auto key = std::make_tuple(*path, pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // With 48 entries held, the next new key closes them all, so a pointer from an earlier get()
    // must not be kept across calls. Probes are untouched.
    if (fonts_.size() >= kMaxOpenFonts) {
        for (auto& [k, f] : fonts_)
            if (f) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* font = open(*path, bold, !file.empty(), pixels);
    // A null is stored too, so a failed open is not repeated for this key until the table is
    // cleared.
    fonts_.emplace(key, font);
    return font;
}

TTF_Font* FontCache::probe(const std::string& file, bool bold, int pixels) {
    if (pixels < 1) return nullptr;
    const std::string* path = pathOf(file, bold);
    if (!path) return nullptr;
    // Bold is in the key because a custom file has the same path for both styles, and the style is
    // set on the font itself.
    auto it = probes_.find({*path, bold});
    if (it == probes_.end()) {
        // A file that does not open is not tried again (logged once, as get() does).
        it = probes_.emplace(std::make_pair(*path, bold), Probe{open(*path, bold, !file.empty(), pixels), pixels}).first;
    } else if (it->second.font && it->second.pixels != pixels) {
        if (TTF_SetFontSize(it->second.font, pixels) != 0) {
            log_.error("font '" + *path + "' could not be set to " + std::to_string(pixels) + " pixels: " + TTF_GetError());
            return nullptr;
        }
        // Updated only on success, so after a failure the same size is tried again.
        it->second.pixels = pixels;
    }
    return it->second.font;
}

}  // namespace eng
