#pragma once
// An image on the screen canvas, drawn over its object's rect (UiRect.h; an object without one
// fills its parent's rect): a sprite image under assets/sprites (SVG or PNG), or a plain colour
// when `image` is empty. `fillAmount` below 1 draws only part of it, the way a bar fills or a
// cool-down mask shrinks.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class UiImage : public Component {
public:
    static constexpr OwnKind<UiImage> kKind{ComponentKind::uiImage};
    UiImage() { addKind(kKind.kind); }
    enum class Fill { horizontal, vertical, radial };
    // Where the filled part starts: horizontal fills grow from the left or the right, vertical ones
    // from the bottom or the top; a radial fill sweeps from the top, clockwise unless `counterClockwise`.
    enum class Origin { left, right, bottom, top };

    std::string image;            // "ui/panel.svg"; empty for a plain colour
    Color color{1, 1, 1, 1};      // tint of the image, or the plain colour; alpha included
    bool enabled = true;          // a disabled image is not drawn and takes no presses
    bool raycastTarget = false;   // takes pointer presses (a panel that keeps them from the field)
    bool preserveAspect = false;  // fit the image inside the rect instead of stretching it
    float cornerRadius = 0;       // plain colour only: rounded corners, reference pixels
    float fillAmount = 1;         // 0..1
    Fill fillMethod = Fill::horizontal;
    Origin fillOrigin = Origin::left;
    bool counterClockwise = false;

    void setFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }

    std::string_view typeName() const override { return "UiImage"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
