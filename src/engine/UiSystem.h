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
// Sliders take presses as buttons do; while the press is held, the pointer's place along the slider
// sets its value (UiSlider.h).
//
// Scale: the player's UI scale multiplies the canvas's scale, so the canvas is 720 / scale
// reference pixels high and every widget grows with it. Above 1 it is held where the canvas would
// get smaller than kMinCanvasWidth x kMinCanvasHeight reference pixels, so that the largest panels
// stay on the screen; below 1 it always applies.
//
// Hover: while a mouse rests over the output (Input::pointerOver), the topmost button or toggle that
// a press there would reach shows the hover look; a greyed one never does, a held one shows its
// press look instead.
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
#include <utility>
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
class UiSlider;

// UiRect, UiText, UiImage, UiButton, UiToggle, UiSlider and UiShortcut for scene files.
void registerUiComponents(ComponentTypes& types);

class UiSystem : public WorldSystem, public RenderLayer {
public:
    // How long a button keeps its press look after it acted, in real seconds.
    static constexpr double kPressLookSeconds = 0.12;
    static constexpr float kPressShrink = 0.94f;
    static constexpr float kPressDarken = 0.8f;
    // The hover look: lifted by this many reference pixels, with this glow (UiPainter::Look).
    static constexpr float kHoverLift = 2.0f;
    static constexpr float kHoverGlow = 0.2f;
    // Drawn after the sprites and before overlays with a higher order.
    static constexpr int kOrder = 100;
    // The player's UI scale: its range, and the smallest canvas it may leave (reference pixels).
    static constexpr float kMinScale = 0.75f;
    static constexpr float kMaxScale = 2.0f;
    static constexpr float kMinCanvasWidth = 1120.0f;
    static constexpr float kMinCanvasHeight = 640.0f;

    // Images come from `spritesDir`; fonts from `fontDirs` first, then the system's font folders.
    UiSystem(Log& log, std::string spritesDir, std::vector<std::string> fontDirs = {});
    ~UiSystem() override;

    FramePhaseSet phases() const override { return {FramePhase::input, FramePhase::ui, FramePhase::sceneLoaded}; }
    void processInput(World& world) override;
    void lateUpdate(World& world, double frameSeconds) override;
    void sceneLoaded(World& world) override;
    int order() const override { return kOrder; }
    void draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) override;

    // The output the canvas maps to for layout and presses; drawing keeps it current, headless runs
    // keep the 1280x720 default.
    void setViewport(const Viewport& v) { viewport_ = scaled(v); }
    // Asked for the viewport at each frame's input (the camera's output), so that presses are laid
    // out for the screen the player sees even before anything is drawn.
    void setViewportSource(std::function<Viewport()> source) { viewportSource_ = std::move(source); }
    const Viewport& viewport() const { return viewport_; }
    // The player's UI scale (clamped to kMinScale..kMaxScale; not a number reads as 1), and the
    // scale the canvas has on the current output after the fit above.
    void setScale(float s);
    float scale() const { return scale_; }
    float appliedScale() const { return applied_; }
    // The output's viewport with the UI scale applied.
    Viewport scaled(const Viewport& v);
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
    // The clicks and slides queued for the next input phase (a recorder reads them before it).
    const std::vector<ObjectId>& queuedClicks() const { return queued_; }
    const std::vector<std::pair<ObjectId, float>>& queuedSlides() const { return queuedSlides_; }
    // The slider on that object, when it is active in the hierarchy, enabled and interactable.
    static UiSlider* slidable(GameObject& o);
    // Sets the slider on that object to `value` at the next frame's input, as a drag would.
    void queueSlide(ObjectId id, float value) { queuedSlides_.push_back({id, value}); }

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
    // A pointer position (reference pixels of the unscaled canvas) on this canvas.
    Vec2 toCanvas(Vec2 p) const { return {p.x / applied_, p.y / applied_}; }

    LogChannel log_;
    std::string spritesDir_;
    std::unique_ptr<FontCache> fonts_;
    std::map<SDL_Renderer*, std::unique_ptr<UiPainter>> painters_;
    Viewport viewport_;
    std::function<Viewport()> viewportSource_;
    double clock_ = 0;  // real seconds of frames seen, for the press look
    ObjectId pressed_;  // the widget holding the pointer
    ObjectId hovered_;  // the widget under a resting mouse
    std::vector<ObjectId> queued_;
    std::vector<std::pair<ObjectId, float>> queuedSlides_;
    float scale_ = 1.0f;
    float applied_ = 1.0f;
    // The kind lists taken for one walk each (World::objectsWith).
    std::vector<ObjectId> shortcuts_, toggles_, sliders_;
};

}  // namespace eng
