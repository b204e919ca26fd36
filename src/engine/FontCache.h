#pragma once
// Fonts by file and pixel size, opened once through SDL_ttf. Font files are looked for in the
// folders handed in (the game's own fonts first), then in the usual system font folders, so DejaVu
// Sans is found wherever the distribution put it.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/LogChannel.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Log;

class FontCache {
public:
    static constexpr const char* kRegular = "DejaVuSans.ttf";
    static constexpr const char* kBold = "DejaVuSans-Bold.ttf";

    FontCache(Log& log, std::vector<std::string> dirs);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font `file` (a file name, or empty for DejaVu Sans, bold or not) at `pixels`; null when it
    // cannot be found or opened (logged once per file).
    TTF_Font* get(const std::string& file, bool bold, int pixels);
    // The same font for measuring at `pixels`: one per file and style, set to each size asked, so
    // that trying size after size (fitting a text to its box) keeps no font open for each of them.
    // It holds `pixels` until the next probe of that file and style; draw with get().
    TTF_Font* probe(const std::string& file, bool bold, int pixels);

    // Where a font file is: the first folder holding it, else anywhere under the system font
    // folders. Empty when not found.
    static std::string locate(const std::string& file, const std::vector<std::string>& dirs);

private:
    // The path of `file` (bold or not), looked for once; null when not found (logged once) or the
    // font library did not start.
    const std::string* pathOf(const std::string& file, bool bold);
    TTF_Font* open(const std::string& path, bool bold, bool custom, int pixels);

    LogChannel log_;
    std::vector<std::string> dirs_;
    bool ttfReady_ = false;
    std::map<std::string, std::string> paths_;  // file name -> path ("" when missing)
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    struct Probe {
        TTF_Font* font;
        int pixels;
    };
    std::map<std::pair<std::string, bool>, Probe> probes_;
};

}  // namespace eng
