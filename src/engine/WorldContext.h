#pragma once
// Objects of the program that a world carries for the code running in it, at most one per type and
// found by type: whatever a behaviour needs from outside the scene and must not reach through a
// global. The context does not own them. Whoever sets an object keeps it alive for as long as the
// world can reach it (or sets null before it goes); a type never set reads as null.
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

class WorldContext {
public:
    template <class T>
    T* get() const {
        return static_cast<T*>(find(std::type_index(typeid(T))));
    }
    // Replaces what was set for T; null clears it.
    template <class T>
    void set(T* value) {
        put(std::type_index(typeid(T)), value);
    }

private:
    void* find(std::type_index type) const;
    void put(std::type_index type, void* value);

    // A handful of types at most: a scan beats a hash.
    std::vector<std::pair<std::type_index, void*>> slots_;
};

}  // namespace eng
