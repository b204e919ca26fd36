/*
 * Lays the scene's widgets out on a canvas in reference pixels and serves both pointer tests and
 * drawing from the same flattened list. collect walks the tree depth first, so a later node is
 * drawn over an earlier one and hitTest reads the list from the back. processInput settles the
 * viewport first, then applies queued slides, queued clicks, shortcut keys and last the pointer.
 * The list is built anew for each query, so a test made after a binding ran sees the scene as that
 * binding left it. lateUpdate advances the clock that times the press look, then brings checkmarks
 * and sliders in line.
 */
#include "engine/UiSystem.h"

#include <cmath>
#include <utility>

#include "engine/ComponentTypes.h"
#include "engine/FontCache.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UiButton.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiShortcut.h"
#include "engine/UiSlider.h"
#include "engine/UiText.h"
#include "engine/UiToggle.h"

namespace eng {

void registerUiComponents(ComponentTypes& types) {
    types.add<UiRect>("UiRect");
    types.add<UiText>("UiText");
    types.add<UiImage>("UiImage");
    types.add<UiButton>("UiButton");
    types.add<UiToggle>("UiToggle");
    types.add<UiSlider>("UiSlider");
    types.add<UiShortcut>("UiShortcut");
}

namespace {

bool isWidget(const GameObject& o) {
    // A UiRect alone is enough to make a node, even though it draws nothing and takes no press by
    // itself.
    constexpr ComponentKinds widgetKinds = kindBit(ComponentKind::uiRect) | kindBit(ComponentKind::uiImage) |
                                           kindBit(ComponentKind::uiText) | kindBit(ComponentKind::uiSelectable);
    for (const auto& c : o.components())
        if (c->kinds() & widgetKinds) return true;
    return false;
}

// An enabled image or label marked to take presses.
bool isRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (const auto* i = GameObject::as<UiImage>(c.get()); i && i->enabled && i->raycastTarget) return true;
        if (const auto* t = GameObject::as<UiText>(c.get()); t && t->enabled && t->raycastTarget) return true;
    }
    return false;
}

// One level of layout: the object's rect in its parent's layout space and the placement of its own
// layout space on the canvas. An object without a UiRect passes its parent's through.
void layoutStep(const GameObject& o, UiBox& box, UiFrame& frame) {
    const UiRect* r = o.get<UiRect>();
    if (!r) return;
    // Copied because box is overwritten on the next line, while fitScale needs both the new rect
    // and the parent's.
    const UiBox parent = box;
    box = r->layout(parent);
    // Scaling is kept in the frame and never mixed into box, so children are laid out in unscaled
    // units. The pivot stays where it is, and the parent's frame applies on top of this object's
    // own scale.
    frame = frame.after(UiFrame::scaledAbout(r->pivotPoint(box), o.localScale() * r->fitScale(box, parent)));
}

}  // namespace

UiSystem::UiSystem(Log& log, std::string spritesDir, std::vector<std::string> fontDirs)
    : log_(log, "ui"), spritesDir_(std::move(spritesDir)), fonts_(std::make_unique<FontCache>(log, std::move(fontDirs))) {}

// Painters go before the fonts they draw with.
UiSystem::~UiSystem() { painters_.clear(); }

// Infinity reads as 1 too, not as the nearest limit; 3 becomes 2 and 0.5 becomes 0.75. The canvas
// changes only when scaled runs next.
void UiSystem::setScale(float s) { scale_ = std::isfinite(s) ? std::clamp(s, kMinScale, kMaxScale) : 1.0f; }

// Expects a viewport without the UI scale, or the scale would be multiplied in twice. It also
// records applied_, which toCanvas divides by, so applied_ and viewport_ have to come from the
// same call.
Viewport UiSystem::scaled(const Viewport& v) {
    applied_ = scale_;
    if (scale_ > 1 && v.scale > 0) {
        const float fit = std::min(v.referenceWidth() / kMinCanvasWidth, v.referenceHeight() / kMinCanvasHeight);
        // On a 1280x720 canvas the fit is the smaller of 1280/1120 = 1.143 and 720/640 = 1.125, so
        // a wanted scale of 2 is applied as 1.125. A fit below 1 gives 1, and the test for scale_
        // above 1 keeps the clamp's limits in order.
        applied_ = std::clamp(fit, 1.0f, scale_);
    }
    Viewport out = v;
    out.scale = v.scale * applied_;
    return out;
}

UiBox UiSystem::rectOf(const GameObject& o) const {
    std::vector<const GameObject*> chain;
    // Gathered from the object up to its root, then laid out from the root down, because each rect
    // depends on its parent's. Active flags are not looked at, so a hidden object has a rect too.
    for (const GameObject* g = &o; g; g = o.world().get(g->parent())) chain.push_back(g);
    UiBox box = canvas();
    UiFrame frame;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layoutStep(**it, box, frame);
    return frame.apply(box);
}

// ---------------------------------------------------------------------------------------------
// Layout of the whole tree

std::vector<UiSystem::Node> UiSystem::collect(World& world) const {
    std::vector<Node> nodes;
    for (ObjectId id : world.roots())
        if (GameObject* o = world.get(id)) collectFrom(world, *o, canvas(), UiFrame{}, UiPainter::Look{}, -1, nodes);
    return nodes;
}

void UiSystem::collectFrom(World& world, GameObject& o, const UiBox& parentBox, const UiFrame& parentFrame,
                           const UiPainter::Look& parentLook, int parent, std::vector<Node>& out) const {
    // An inactive object ends the walk for its whole subtree: no node, so neither drawing nor
    // presses.
    if (!o.activeInHierarchy()) return;
    UiBox box = parentBox;
    UiFrame frame = parentFrame;
    layoutStep(o, box, frame);
    // An object that is no widget hands its parent's index on, so the chain of parent indices
    // links widgets only.
    int self = parent;
    UiPainter::Look look = parentLook;
    if (isWidget(o)) {
        const UiBox onCanvas = frame.apply(box);
        // Taken as a magnitude, since a mirrored object has a negative scale.
        look.layoutScale = std::fabs(frame.scale.y);
        if (const UiSelectable* s = o.get<UiSelectable>()) {
            const Input& in = world.input();
            // The press look needs the pointer over the widget: dragging off drops the look while
            // pressed_ stays set, and dragging back restores it.
            const bool held = pressed_ == o.id() && in.pointerHeld && onCanvas.contains(toCanvas(in.pointerScreen));
            if (s->acceptsPointer() && (held || clock_ < s->flashUntil())) {
                // The shrink goes into look.press and not into the node's box, so the area that
                // takes presses keeps its size. Children inherit the look, which makes a label
                // shrink and darken together with its button.
                look.press = look.press.after(UiFrame::scaledAbout(onCanvas.centre(), {kPressShrink, kPressShrink}));
                look.tint = {look.tint.r * kPressDarken, look.tint.g * kPressDarken, look.tint.b * kPressDarken, look.tint.a};
            } else if (s->acceptsPointer() && hovered_ == o.id() && !in.pointerHeld) {
                // The lift is added after whatever press transform came from the ancestors, so it
                // is not shrunk by them. As the box does not move, hovering at the lower edge
                // cannot make the widget slip from under the pointer.
                look.press = UiFrame{{1, 1}, {0, -kHoverLift}}.after(look.press);
                look.glow = kHoverGlow;
            }
            // Only ever set, never cleared further down, so everything inside a greyed control is
            // grey as well.
            if (!s->interactable) look.grey = true;
        }
        out.push_back(Node{&o, onCanvas, look, parent});
        // An index rather than a pointer, because the vector may move its nodes as it grows.
        self = static_cast<int>(out.size()) - 1;
    }
    for (ObjectId id : o.children())
        if (GameObject* c = world.get(id)) collectFrom(world, *c, box, frame, look, self, out);
}

// ---------------------------------------------------------------------------------------------
// Presses

UiSystem::Hit UiSystem::hitTest(World& world, Vec2 point) const {
    const std::vector<Node> nodes = collect(world);
    // Back to front, so the first node that answers is the topmost one.
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const Node& n = nodes[static_cast<std::size_t>(i)];
        if (!n.box.contains(point)) continue;
        if (const UiSelectable* s = n.object->get<UiSelectable>(); s && s->acceptsPointer()) return {true, n.object->id()};
        if (!isRaycastTarget(*n.object)) continue;
        // A graphic that takes presses: they belong to the button or toggle it is part of, if any.
        for (int j = i; j >= 0; j = nodes[static_cast<std::size_t>(j)].parent) {
            const GameObject& g = *nodes[static_cast<std::size_t>(j)].object;
            // The nearest enabled control decides. If it is greyed, the press is taken but no
            // widget gets it, so it does not fall through to the field; a control that is not
            // enabled is passed over and the search goes on to its ancestors.
            if (const UiSelectable* s = g.get<UiSelectable>(); s && s->enabled)
                return {true, s->acceptsPointer() ? g.id() : ObjectId{}};
        }
        // A panel outside any enabled control: the press stops here and nothing acts.
        return {true, {}};
    }
    return {};
}

void UiSystem::act(UiSelectable& widget) {
    // Written before activate, which runs bindings that may change the scene; the widget is not
    // touched after that call.
    widget.setFlashUntil(clock_ + kPressLookSeconds);
    widget.activate();
}

UiSystem::ClickCheck UiSystem::canClick(const GameObject& o) {
    const UiSelectable* s = o.get<UiSelectable>();
    // A slider is set by dragging (or the runner's slide), not clicked.
    if (!s || s->is(ComponentKind::uiSlider)) return ClickCheck::noWidget;
    if (!o.activeInHierarchy() || !s->acceptsPointer()) return ClickCheck::notInteractable;
    return ClickCheck::ok;
}

UiSlider* UiSystem::slidable(GameObject& o) {
    UiSlider* s = o.get<UiSlider>();
    return s && o.activeInHierarchy() && s->acceptsPointer() ? s : nullptr;
}

// Works in two passes: ids are collected first, so bindings run by one press cannot disturb the
// walk over shortcuts_. Each id is then looked up and checked again, because an earlier press may
// have removed, hidden or covered that control.
void UiSystem::pressShortcuts(World& world) {
    const Input& in = world.input();
    std::vector<ObjectId> keyed;
    world.objectsWith(ComponentKind::uiShortcut, shortcuts_);
    for (ObjectId id : shortcuts_)
        if (const GameObject* o = world.get(id); o && o->activeInHierarchy())
            if (const UiShortcut* s = o->get<UiShortcut>(); s && s->pressedIn(in)) keyed.push_back(id);
    for (ObjectId id : keyed) {
        GameObject* o = world.get(id);
        if (!o || canClick(*o) != ClickCheck::ok) continue;
        // A key reaches only what a finger could: not a control behind a panel.
        if (hitTest(world, rectOf(*o).centre()).widget != id) continue;
        act(*o->get<UiSelectable>());
    }
}

void UiSystem::processInput(World& world) {
    Input& in = world.input();
    // Has to come first: layout reads viewport_ and toCanvas reads applied_, and everything below
    // uses one or both.
    if (viewportSource_) viewport_ = scaled(viewportSource_());
    std::vector<std::pair<ObjectId, float>> slides;
    // Swapping empties the queue before anything runs, so a slide queued from here on waits for
    // the next frame. The clicks below are taken the same way.
    slides.swap(queuedSlides_);
    for (const auto& [id, value] : slides)
        if (GameObject* o = world.get(id))
            if (UiSlider* s = slidable(*o)) s->setValue(value);
    std::vector<ObjectId> clicks;
    clicks.swap(queued_);
    // A click whose object is gone or cannot be pressed now is dropped, not kept for later. Slides
    // were applied before, so a clicked binding sees the new slider values.
    for (ObjectId id : clicks)
        if (GameObject* o = world.get(id); o && canClick(*o) == ClickCheck::ok) act(*o->get<UiSelectable>());
    pressShortcuts(world);

    // With an applied scale of 1.125, a pointer at x 900 is at 800 on the canvas.
    const Vec2 pointer = toCanvas(in.pointerScreen);
    hovered_ = in.pointerOver ? hitTest(world, pointer).widget : ObjectId{};
    if (in.pointerWentDown()) {
        // hovered_ cannot stand in for this test: it is empty when pointerOver is false, and it
        // does not tell whether a plain panel took the press.
        const Hit hit = hitTest(world, pointer);
        pressed_ = hit.widget;
        if (hit.taken) in.takePointer();
    }
    // A slider held follows the pointer along its track, from the press to the release.
    if (GameObject* o = world.get(pressed_))
        if (UiSlider* s = slidable(*o)) {
            const UiBox box = rectOf(*o);
            // A box at x 100 and 200 wide puts a pointer at 150 at 0.25 of the track. Past the
            // ends the fraction leaves 0..1, and a box without width is skipped to avoid dividing
            // by zero.
            if (box.w > 0) s->dragTo((pointer.x - box.x) / box.w);
        }
    // Released (a press that came and went within one frame included): it acts if the pointer is
    // still over it.
    if (pressed_ && !in.pointerHeld) {
        // Cleared whether or not the widget acts, so a release elsewhere ends the press too.
        const ObjectId id = std::exchange(pressed_, ObjectId{});
        // A match also proves that the object still has a control that accepts presses, so the get
        // below cannot give null.
        if (hitTest(world, pointer).widget == id)
            if (GameObject* o = world.get(id)) act(*o->get<UiSelectable>());
    }
}

void UiSystem::showCheckmarks(World& world) {
    world.objectsWith(ComponentKind::uiToggle, toggles_);
    for (ObjectId id : toggles_)
        if (GameObject* o = world.get(id))
            for (UiToggle* t : o->getAll<UiToggle>()) t->showCheckmark();
    // Taken after the checkmarks, which may have shown or hidden objects.
    world.objectsWith(ComponentKind::uiSlider, sliders_);
    // Sliders are refreshed only while active in the hierarchy; the toggles above are synced
    // without that check.
    for (ObjectId id : sliders_)
        if (GameObject* o = world.get(id); o && o->activeInHierarchy())
            if (UiSlider* s = o->get<UiSlider>()) s->showValue();
}

void UiSystem::lateUpdate(World& world, double frameSeconds) {
    clock_ += frameSeconds;
    showCheckmarks(world);
}

void UiSystem::sceneLoaded(World& world) {
    // Ids from the scene before must not count as held or hovered in the new one. Checkmarks are
    // then synced at once instead of waiting for the first lateUpdate.
    pressed_ = hovered_ = {};
    showCheckmarks(world);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void UiSystem::draw(World& world, SDL_Renderer* renderer, const Viewport& viewport) {
    if (!renderer) return;
    viewport_ = scaled(viewport);
    // The lookup adds an empty slot for a renderer not seen before, which the next line fills.
    std::unique_ptr<UiPainter>& painter = painters_[renderer];
    if (!painter) painter = std::make_unique<UiPainter>(renderer, log_.log(), spritesDir_, *fonts_);
    painter->begin(viewport_);
    for (const Node& n : collect(world)) {
        // Components draw in their order on the object, so an image listed before a text lies
        // behind it.
        for (const auto& c : n.object->components()) {
            if (const auto* image = GameObject::as<UiImage>(c.get())) painter->drawImage(*image, n.box, n.look);
            else if (const auto* text = GameObject::as<UiText>(c.get()))
                painter->drawText(*text, n.object->id(), n.box, n.look);
        }
    }
    painter->end();
}

// A renderer that was never drawn on is no error: erasing an absent key does nothing.
void UiSystem::releaseRenderer(SDL_Renderer* renderer) { painters_.erase(renderer); }

}  // namespace eng
