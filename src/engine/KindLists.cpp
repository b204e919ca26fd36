#include "engine/KindLists.h"

#include "engine/ObjectTable.h"

namespace eng {

void KindLists::objectsWith(ComponentKind kind, const ObjectTable& table, std::vector<ObjectId>& out) {
    if (stale_ & kindBit(kind)) rebuild(table);
    out = lists_[static_cast<std::size_t>(kind)];
}

void KindLists::rebuild(const ObjectTable& table) {
    const ComponentKinds wanted = stale_;
    for (int k = 0; k < kComponentKindCount; ++k)
        if (wanted & kindBit(static_cast<ComponentKind>(k))) lists_[static_cast<std::size_t>(k)].clear();
    for (ObjectId r : table.roots()) visit(table, r, true, wanted);
    stale_ = 0;
}

// Depth-first from the roots, children after their parent: the order of World::forEach.
void KindLists::visit(const ObjectTable& table, ObjectId id, bool activePath, ComponentKinds wanted) {
    const GameObject* o = table.get(id);
    if (!o) return;
    activePath = activePath && o->activeInHierarchy();
    if (!activePath) {
        wanted &= kWithInactive;
        if (!wanted) return;
    }
    ComponentKinds held = 0;
    for (const auto& c : o->components()) held |= c->kinds();
    held &= wanted;
    for (int k = 0; held && k < kComponentKindCount; ++k)
        if (held & kindBit(static_cast<ComponentKind>(k))) {
            lists_[static_cast<std::size_t>(k)].push_back(id);
            held &= ~kindBit(static_cast<ComponentKind>(k));
        }
    for (ObjectId c : o->children()) visit(table, c, activePath, wanted);
}

}  // namespace eng
