#pragma once
// Behaviour classes by the name scene files use for them. The app registers every class once at
// start-up and hands the registry to the world.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace eng {

class BehaviourRegistry {
public:
    template <class B>
    void add(std::string name) {
        add<B>(std::move(name), [] { return std::make_unique<B>(); });
    }

    // A class whose instances need something of the app's (a data table, a service): `make`
    // returns a new std::unique_ptr<B> each time it is called, for as long as the registry lives.
    template <class B, class Make>
    void add(std::string name, Make make) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        // A class that declares neither hook (itself or through a base between it and Behaviour)
        // runs the empty ones: the world need not visit it in the steps and frames.
        constexpr bool ownFixedUpdate = !std::is_same_v<decltype(&B::fixedUpdate), void (Behaviour::*)()>;
        constexpr bool ownUpdate = !std::is_same_v<decltype(&B::update), void (Behaviour::*)()>;
        info->hookKinds = (ownFixedUpdate ? kindBit(ComponentKind::fixedUpdate) : 0) |
                          (ownUpdate ? kindBit(ComponentKind::update) : 0);
        ClassInfo* raw = info.get();
        info->make = [raw, make = std::move(make)]() -> std::unique_ptr<Behaviour> {
            std::unique_ptr<B> b = make();
            Behaviour& base = *b;
            base.info_ = raw;
            base.addHookKinds(raw->hookKinds);
            return b;
        };
        ClassBuilder<B> builder(*info);
        B::describe(builder);
        classes_[std::move(name)] = std::move(info);
    }

    const ClassInfo* find(std::string_view name) const {
        auto it = classes_.find(std::string(name));
        return it == classes_.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<Behaviour> make(std::string_view name) const {
        const ClassInfo* info = find(name);
        return info ? info->make() : nullptr;
    }

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

}  // namespace eng
