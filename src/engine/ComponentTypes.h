#pragma once
// Engine component types by the name scene files use ("Collider", "Body", "Sprite", ...).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace eng {

class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add(std::string name) {
        factories_[std::move(name)] = [] { return std::make_unique<T>(); };
    }
    // A type whose components are made with something handed in (a shared cache, say).
    void add(std::string name, Factory factory) { factories_[std::move(name)] = std::move(factory); }
    std::unique_ptr<Component> make(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// The engine's own component types (collider and body; rendering, widgets and audio add theirs).
void registerPhysicsComponents(ComponentTypes& types);
void registerSpriteComponents(ComponentTypes& types);

}  // namespace eng
