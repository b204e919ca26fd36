#include "engine/Collider.h"

#include "engine/Body.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneFields.h"
#include "engine/World.h"

namespace eng {

void Collider::load(const Json& d, LoadContext& ctx) {
    LoadContext::checkKeys(d, {"shape", "size", "radius", "offset", "trigger", "category", "mask", "density", "friction", "restitution"});
    if (d.contains("shape")) {
        const std::string s = d["shape"].is_string() ? d["shape"].get<std::string>() : "";
        if (s == "box") shape = Shape::box;
        else if (s == "circle") shape = Shape::circle;
        else throw FieldError("shape", "expected \"box\" or \"circle\"");
    }
    readField(d, "size", size);
    readField(d, "radius", radius);
    readField(d, "offset", offset);
    readField(d, "trigger", trigger);
    readField(d, "density", density);
    readField(d, "friction", friction);
    readField(d, "restitution", restitution);
    if (d.contains("category")) category = ctx.layerBits("category", d["category"]);
    if (d.contains("mask")) mask = ctx.layerBits("mask", d["mask"]);
}

void Collider::onActivated() {
    // The body carries every collider of the object; build it once, for the first collider.
    if (gameObject().get<Collider>() == this && !gameObject().get<Body>()) world().physics().attach(gameObject());
}

void Collider::onDeactivated() {
    if (gameObject().get<Collider>() == this && !gameObject().get<Body>()) world().physics().detach(gameObject());
}

Json Collider::inspect() const {
    Json j{{"shape", shape == Shape::box ? "box" : "circle"}, {"trigger", trigger}};
    if (shape == Shape::box) j["size"] = {size.x, size.y};
    else j["radius"] = radius;
    return j;
}

}  // namespace eng
