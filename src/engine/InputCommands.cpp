/*
 * Registers script commands that feed pointer, key and focus events to the running game, and a
 * getter that reports laid-out rectangles. A command checks its arguments and target first and
 * throws ScriptError before it has changed anything; then it writes to the world's Input or queues
 * an action in the UiSystem, and last it advances one frame to play it out. The getter runs no
 * frame. The registered functions keep references to the runner and the UiSystem, so both must
 * outlive them.
 */
#include "engine/InputCommands.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputText.h"
#include "engine/KeyNames.h"
#include "engine/ScriptRunner.h"
#include "engine/UiRect.h"
#include "engine/UiSlider.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace eng {

namespace {

// Points on the canvas or in the world: finite and within this many units of the origin, far
// beyond any screen or field, so that the pixel arithmetic after them stays exact.
constexpr float kMostCoordinate = 1.0e6f;

float parseNumber(const std::string& s, const char* usage) {
    float v = 0;
    try {
        std::size_t used = 0;
        v = std::stof(s, &used);
        // Alone, stof would read "12px" as 12 and accept "nan"; the count (2 of 4 characters used)
        // and isfinite turn these away. Empty text makes stof itself throw, and all these cases
        // end in the one message below.
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
    } catch (const std::exception&) {
        throw ScriptError(std::string("expected ") + usage + ", got " + InputText::quoted(s));
    }
    // Kept after the try block, so that the message with the range is not caught and replaced by
    // the general one. Exactly 1000000 still passes.
    if (std::fabs(v) > kMostCoordinate)
        throw ScriptError(std::string("expected ") + usage + " with numbers from -1000000 to 1000000, got " + InputText::quoted(s));
    return v;
}

std::string quote(const std::string& s) { return InputText::quoted(s); }

}  // namespace

Vec2 defaultWorldToReference(Vec2 world) {
    // Size 2: the view is 4 units high, 180 reference pixels to the unit.
    constexpr float ppu = 720.0f / 4.0f;
    // World (1, 1) becomes (640 + 180, 360 - 180) = (820, 180); y is subtracted because it grows
    // upwards in the world and downwards on the screen.
    return {640.0f + world.x * ppu, 360.0f - world.y * ppu};
}

void addInputCommands(ScriptRunner& runner, UiSystem& ui, WorldToReference toReference) {
    runner.addCommand("click", [&runner, &ui](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("expected click PATH");
        GameObject* o = runner.world().findByPath(a[0]);
        if (!o) throw ScriptError("no object " + quote(a[0]));
        switch (UiSystem::canClick(*o)) {
            case UiSystem::ClickCheck::noWidget: throw ScriptError("no button or toggle on " + quote(a[0]));
            case UiSystem::ClickCheck::notInteractable: throw ScriptError(quote(a[0]) + " is not interactable");
            case UiSystem::ClickCheck::ok: break;
        }
        ui.queueClick(o->id());
        runner.advanceFrames(1);
    });
    runner.addCommand("tap", [&runner, toReference = std::move(toReference)](const std::vector<std::string>& a) {
        if (a.size() != 2) throw ScriptError("expected tap X Y");
        const Vec2 world{parseNumber(a[0], "tap X Y"), parseNumber(a[1], "tap X Y")};
        // Only the screen point goes through the mapping, and an empty toReference falls back to
        // the default one; the world point stays as typed.
        runner.world().input().pressPointer(toReference ? toReference(world) : defaultWorldToReference(world), world);
        runner.advanceFrames(1);
    });
    runner.addCommand("slide", [&runner, &ui](const std::vector<std::string>& a) {
        if (a.size() != 2) throw ScriptError("expected slide PATH VALUE");
        GameObject* o = runner.world().findByPath(a[0]);
        if (!o) throw ScriptError("no object " + quote(a[0]));
        if (!o->get<UiSlider>()) throw ScriptError("no slider on " + quote(a[0]));
        if (!UiSystem::slidable(*o)) throw ScriptError(quote(a[0]) + " is not interactable");
        // The value is read last, so a wrong path or widget is reported before a bad number, and a
        // bad number queues nothing.
        ui.queueSlide(o->id(), parseNumber(a[1], "slide PATH VALUE"));
        runner.advanceFrames(1);
    });
    runner.addCommand("focus", [&runner](const std::vector<std::string>& a) {
        if (a.size() != 1 || a[0] != "lost") throw ScriptError("expected focus lost");
        runner.world().input().loseFocus();
        runner.advanceFrames(1);
    });
    runner.addCommand("hover", [&runner](const std::vector<std::string>& a) {
        if (a.size() != 2) throw ScriptError("expected hover X Y");
        Input& in = runner.world().input();
        // Input::beginFrame resets neither this point nor pointerOver, so the pointer stays there
        // in later frames.
        in.pointerScreen = {parseNumber(a[0], "hover X Y"), parseNumber(a[1], "hover X Y")};
        in.pointerOver = true;
        runner.advanceFrames(1);
    });
    runner.addCommand("key", [&runner](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("expected key NAME");
        // Only a key the keyboard has: a misspelt name would press nothing the game listens for.
        const int scancode = KeyNames::scancodeOf(a[0]);
        if (scancode == 0) throw ScriptError("no key is named " + quote(a[0]) + " (names as SDL gives them, in lower case)");
        runner.world().input().pressKey(a[0], scancode);
        runner.advanceFrames(1);
    });
    runner.addGetter("rects", [&runner, &ui](const std::vector<std::string>& a) {
        if (a.size() != 1) throw ScriptError("expected get rects PATH");
        World& world = runner.world();
        const GameObject* root = world.findByPath(a[0]);
        if (!root) throw ScriptError("no object " + quote(a[0]));
        Json rects = Json::array();
        std::function<void(const GameObject&, const std::string&)> visit = [&](const GameObject& o, const std::string& path) {
            // Returning here drops the whole subtree, while an active object without a UiRect is
            // only left unlisted and its children are still visited.
            if (!o.activeInHierarchy()) return;
            if (o.get<UiRect>()) {
                const UiBox b = ui.rectOf(o);
                rects.push_back({{"path", path}, {"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}});
            }
            // The root's path is empty, so a child is "body" and its own child "body/arm", with no
            // leading slash.
            for (ObjectId id : o.children())
                if (const GameObject* k = world.get(id)) visit(*k, path.empty() ? k->name() : path + "/" + k->name());
        };
        visit(*root, "");
        const UiBox canvas = ui.canvas();
        return Json{{"canvas", {{"w", canvas.w}, {"h", canvas.h}}}, {"rects", std::move(rects)}};
    });
}

}  // namespace eng
