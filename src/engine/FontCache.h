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

    // Where a font file is: the first folder holding it, else anywhere under the system font
    // folders. Empty when not found.
    static std::string locate(const std::string& file, const std::vector<std::string>& dirs);

private:
    LogChannel log_;
    std::vector<std::string> dirs_;
    bool ttfReady_ = false;
    std::map<std::string, std::string> paths_;  // file name -> path ("" when missing)
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
};

}  // namespace eng
