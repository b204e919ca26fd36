/*
 * Keeps one untyped pointer per type in a flat list; lookup and replacement both scan it, so a
 * type never gets two entries.
 */
#include "engine/WorldContext.h"

#include <algorithm>

namespace eng {

void* WorldContext::find(std::type_index type) const {
    for (const auto& [t, v] : slots_)
        if (t == type) return v;
    return nullptr;
}

void WorldContext::put(std::type_index type, void* value) {
    for (auto& [t, v] : slots_)
        if (t == type) {
            v = value;
            return;
        }
    slots_.emplace_back(type, value);
}

}  // namespace eng
