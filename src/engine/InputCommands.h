#pragma once
// The runner's commands that stand in for the player's hands:
//   click PATH   presses the button or flips the toggle on that object as a pointer would (the
//                object must be active and the widget interactable), then runs one frame;
//   tap X Y      the pointer goes down at world point (X, Y) for one frame, which it then runs;
//   slide PATH V sets the slider on that object to V (clamped, rounded to its step) as a drag would
//                (active and interactable, else an error), then runs one frame;
//   focus lost   the window loses the focus for one frame, which it then runs;
//   hover X Y    the mouse comes to rest at canvas point (X, Y) (reference pixels) and stays
//                there, over the output, until a later hover; one frame runs;
//   key NAME     the key goes down for one frame ("escape" is the back key), which it then runs;
//                the physical key behind the name (as on a US layout) comes with it;
//   get rects PATH  the canvas's size and, for the object and each of its descendants active in
//                the hierarchy with a UiRect, its path below PATH and its rect as laid out now, in
//                reference pixels: {"canvas": {"w", "h"}, "rects": [{"path", "x", "y", "w", "h"}]}.
#include <functional>

#include "engine/Math.h"

namespace eng {

class ScriptRunner;
class UiSystem;

// World units to reference-screen pixels (the camera's mapping).
using WorldToReference = std::function<Vec2(Vec2)>;

void addInputCommands(ScriptRunner& runner, UiSystem& ui, WorldToReference toReference);

// The mapping of a camera of size 2 centred on the origin, on the 1280x720 canvas.
Vec2 defaultWorldToReference(Vec2 world);

}  // namespace eng
