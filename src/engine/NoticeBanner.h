#pragma once
// A one-line banner across the top of the screen for messages from the platform to the player
// (for example that saved progress could not be read). It shows for a span of real time, fading
// out over its last second, above everything else; the caller supplies the text.
#include <string>
#include <vector>

#include "engine/FontCache.h"
#include "engine/RenderLayer.h"
#include "engine/World.h"

namespace eng {

class NoticeBanner : public WorldSystem, public RenderLayer {
public:
    NoticeBanner(Log& log, std::vector<std::string> fontDirs);

    // Shows `text` for `seconds` of real time, replacing any notice on show.
    void show(std::string text, double seconds);
    bool showing() const { return remaining_ > 0; }
    const std::string& text() const { return text_; }

    FramePhaseSet phases() const override { return {FramePhase::ui}; }
    void lateUpdate(World&, double frameSeconds) override;
    int order() const override { return 1000; }
    void draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) override;

private:
    FontCache fonts_;
    std::string text_;
    double remaining_ = 0;
};

}  // namespace eng
