#pragma once
// A sprite: an image drawn at its object's transform, tinted, in sorting order (higher draws later,
// then scene order). Images are SVG or PNG files under assets/sprites/, named by their path there.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Sprite : public Component {
public:
    static constexpr OwnKind<Sprite> kKind{ComponentKind::sprite};
    Sprite() { addKind(kKind.kind); }
    std::string image;        // "units/blademan.svg"; empty draws nothing
    Color color;              // tint and alpha
    bool visible = true;
    int sortingOrder = 0;
    Vec2 pivot{0.5f, 0.5f};   // 0..1 from the image's bottom-left corner
    // Size in world units at scale 1; {0, 0} takes the image's size at pixelsPerUnit.
    Vec2 size{0, 0};
    // Source images are drawn at twice the pixel size they show at (180 px per unit at 720p).
    float pixelsPerUnit = 360.0f;

    std::string_view typeName() const override { return "Sprite"; }
    void load(const Json& desc, LoadContext& ctx) override;
    std::unique_ptr<Component> copyLoaded() const override { return std::make_unique<Sprite>(*this); }
    Json inspect() const override;
};

}  // namespace eng
