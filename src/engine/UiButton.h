#pragma once
// A button: a click calls its onClick bindings (UiBinding.h) in order. It draws nothing itself;
// give its object a UiImage (and a child with a UiText) for its look. Its rect is where it can be
// pressed.
#include <vector>

#include "engine/UiBinding.h"
#include "engine/UiSelectable.h"

namespace eng {

class UiButton : public UiSelectable {
public:
    std::vector<UiBinding> onClick;

    void activate() override;

    std::string_view typeName() const override { return "UiButton"; }
    void load(const Json& desc, LoadContext& ctx) override;
    Json inspect() const override;
};

}  // namespace eng
