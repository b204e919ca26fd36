#pragma once
// The UI: lays the widgets out on the screen canvas, gives pointer presses to them before the
// field sees them, and draws them after the world's sprites.
//
// Pointer presses: when the pointer goes down, the topmost widget under it that takes presses gets
// it (Input::takePointer), and the press is no longer a tap on the field. Widgets are drawn in
// scene order, so the topmost is the last in scene order. Buttons and toggles take presses while
// enabled and interactable; images and labels only when marked raycastTarget (a panel that keeps
// presses from the field), and a press on such a graphic inside a button goes to that button. A
// button or toggle acts when the press is released over it. A press that no widget takes stays a
// tap on the field.
//
// Keys: a button or toggle with a UiShortcut is pressed, as a click would press it, in the frame in
// which one of its keys goes down, when a press at its centre would reach it (UiShortcut.h).
//
// Drawing: everything drawn is reached through the scene tree in order; a widget without its own
// UiRect fills its parent's rect. The system keeps textures per SDL renderer it drew on: call
// releaseRenderer before destroying one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/LogChannel.h"
#include "engine/ObjectId.h"
#include "engine/RenderLayer.h"
#include "engine/UiGeometry.h"
#include "engine/UiPainter.h"
#include "engine/World.h"

namespace eng {

class ComponentTypes;
class FontCache;
class GameObject;
class Log;
class UiSelectable;

// UiRect, UiText, UiImage, UiButton, UiToggle and UiShortcut for scene files.
void registerUiComponents(ComponentTypes& types);

class UiSystem : public WorldSystem, public RenderLayer {
public:
    // How long a button keeps its press look after it acted, in real seconds.
    static constexpr double kPressLookSeconds = 0.12;
    static constexpr float kPressShrink = 0.94f;
    static constexpr float kPressDarken = 0.8f;
    // Drawn after the sprites and before overlays with a higher order.
    static constexpr int kOrder = 100;

    // Images come from `spritesDir`; fonts from `fontDirs` first, then the system's font folders.
    UiSystem(Log& log, std::string spritesDir, std::vector<std::string> fontDirs = {});
    ~UiSystem() override;

    void processInput(World& world) override;
    void lateUpdate(World& world, double frameSeconds) override;
    void sceneLoaded(World& world) override;
    int order() const override { return kOrder; }
    void draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) override;

    // The output the canvas maps to for layout and presses; drawing keeps it current, headless runs
    // keep the 1280x720 default.
    void setViewport(const Viewport& v) { viewport_ = v; }
    // Asked for the viewport at each frame's input (the camera's output), so that presses are laid
    // out for the screen the player sees even before anything is drawn.
    void setViewportSource(std::function<Viewport()> source) { viewportSource_ = std::move(source); }
    const Viewport& viewport() const { return viewport_; }
    UiBox canvas() const { return {0, 0, viewport_.referenceWidth(), viewport_.referenceHeight()}; }
    // The object's rect on the canvas (reference pixels) as laid out now.
    UiBox rectOf(const GameObject& o) const;

    // Whether the runner's `click` can press the object: it needs a button or toggle, active in the
    // hierarchy, enabled and interactable.
    enum class ClickCheck { ok, noWidget, notInteractable };
    static ClickCheck canClick(const GameObject& o);
    // Presses the button (or flips the toggle) on that object at the next frame's input, as a
    // pointer pressed and released over it would.
    void queueClick(ObjectId id) { queued_.push_back(id); }

    // Frees everything made for that renderer.
    void releaseRenderer(SDL_Renderer* renderer);

private:
    struct Node {
        GameObject* object;
        UiBox box;          // laid out, on the canvas
        UiPainter::Look look;
        int parent;         // index of the nearest ancestor node, or -1
    };
    struct Hit {
        bool taken = false;
        ObjectId widget;  // the button or toggle that took it, if any
    };

    std::vector<Node> collect(World& world) const;
    void collectFrom(World& world, GameObject& o, const UiBox& parentBox, const UiFrame& frame,
                     const UiPainter::Look& look, int parent, std::vector<Node>& out) const;
    Hit hitTest(World& world, Vec2 point) const;
    void act(UiSelectable& widget);
    void pressShortcuts(World& world);
    void showCheckmarks(World& world);

    LogChannel log_;
    std::string spritesDir_;
    std::unique_ptr<FontCache> fonts_;
    std::map<SDL_Renderer*, std::unique_ptr<UiPainter>> painters_;
    Viewport viewport_;
    std::function<Viewport()> viewportSource_;
    double clock_ = 0;  // real seconds of frames seen, for the press look
    ObjectId pressed_;  // the widget holding the pointer
    std::vector<ObjectId> queued_;
};

}  // namespace eng
