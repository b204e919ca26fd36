#pragma once
// Draws widgets on one SDL renderer: images (sprite textures, plain colours, rounded panels) with
// their fill, and text labels, whose rendered textures it keeps until their text or size changes.
// Everything it makes belongs to that renderer: destroy the painter before the renderer.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/LogChannel.h"
#include "engine/Math.h"
#include "engine/ObjectId.h"
#include "engine/RenderLayer.h"
#include "engine/UiGeometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class FontCache;
class Log;
class TextureCache;
class UiImage;
class UiText;

class UiPainter {
public:
    // How a widget is drawn beyond its own settings: the press look (a shrink on the canvas and a
    // darker tint) or the hover look (a lift on the canvas and a glow, 0..1, added to its images'
    // colours), the greyed look of a widget that is not interactable, and the scale its rect was
    // laid out at (labels follow it).
    struct Look {
        UiFrame press;
        Color tint{1, 1, 1, 1};
        float glow = 0;
        bool grey = false;
        float layoutScale = 1;
    };

    UiPainter(SDL_Renderer* renderer, Log& log, std::string spritesDir, FontCache& fonts);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // Around one draw of the canvas; `end` forgets labels that were not drawn for a while.
    void begin(const Viewport& viewport);
    void end();
    // `box` is the widget's laid-out rect on the canvas (reference pixels).
    void drawImage(const UiImage& image, const UiBox& box, const Look& look);
    // `owner` and the label identify the cached texture.
    void drawText(const UiText& text, ObjectId owner, const UiBox& box, const Look& look);

    // The greyed look of a colour.
    static Color greyed(Color c);

private:
    // An image's pixels in a texture: all of a texture of its own, or a part of a shared page.
    struct Tex {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the image's pixels
        float scale = 0;            // of a grey image: texture pixels per image pixel, as TextureCache
        int x = 0, y = 0;           // where they start in the texture
        int sheetWidth = 0, sheetHeight = 0;  // the whole texture's pixels
        int page = -1;              // of a grey image: its page in the cache's atlas; -1: its own texture
    };
    static Tex ownTexture(SDL_Texture* texture, int width, int height, float scale = 0);
    void dropGrey(Tex& t);
    struct TextEntry {
        Tex tex;
        std::string text, font;
        int pixels = 0, wrapWidth = 0, align = 0;
        int fitWidth = 0, fitHeight = 0, minPixels = 0;  // the room a shrinking label had
        bool bold = false;
        int drawnPixels = 0, lines = 0;
        bool fits = true;
        long long lastUsed = 0;
        // The text could not be drawn (no font, a render or texture refused): not tried again
        // until something it is drawn from changes, so a failure costs one log line, not one a frame.
        bool refused = false;
    };
    using TextKey = std::tuple<std::uint32_t, std::uint32_t, const UiText*>;

    UiBox toOutput(const UiBox& canvas) const;
    const Tex& greyTexture(const std::string& image, float drawScale);
    const Tex& roundedTexture(int width, int height, int radius);
    void drawFilled(const Tex& tex, const UiBox& out, Color color, float glow, const UiImage& image);
    // The largest size from `pixels` down to `minPixels` at which the label fits `room` (output
    // pixels), with its line count there; `fits` false when none does (then `minPixels`).
    struct Fit {
        int pixels = 0, lines = 0;
        bool fits = false;
    };
    // `shown`: the label's text as drawn (UiText::drawable).
    Fit fitText(const UiText& text, const std::string& shown, int pixels, int minPixels, const UiBox& room);
    void drawRadial(const Tex& tex, const UiBox& out, Color color, float amount, bool counterClockwise);

    SDL_Renderer* renderer_;
    LogChannel log_;
    std::string spritesDir_;
    FontCache& fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::map<std::string, Tex> greys_;
    std::map<std::tuple<int, int, int>, Tex> rounded_;
    std::map<TextKey, TextEntry> texts_;
    Viewport viewport_;
    long long serial_ = 0;
};

}  // namespace eng
