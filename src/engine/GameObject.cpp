#include "engine/GameObject.h"

#include <utility>

#include "engine/BehaviourRegistry.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace eng {

void Component::setObject(GameObject& o, World& w) {
    object_ = &o;
    objectId_ = o.id();
    world_ = &w;
}

bool Component::isRemoving() const { return removing_ || (object_ && object_->isRemoving()); }

void GameObject::setActive(bool on) { world_->setActive(*this, on); }

GameObject* GameObject::child(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (ObjectId id : cur->children_) {
            const GameObject* c = world_->get(id);
            if (c && c->name_ == head) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* g = world_->get(parent_); g; g = world_->get(g->parent_)) p = g->name_ + "/" + p;
    return p;
}

Transform2D GameObject::worldTransform() const {
    Transform2D t = localTransform();
    for (const GameObject* g = world_->get(parent_); g; g = world_->get(g->parent_)) t = g->localTransform() * t;
    return t;
}

Vec3 GameObject::position() const {
    // worldTransform and the sum of the z along the way, in one climb (localTransform settles each
    // object's pose before its z is read).
    Transform2D t = localTransform();
    float z = localPos_.z;
    for (const GameObject* g = world_->get(parent_); g; g = world_->get(g->parent_)) {
        t = g->localTransform() * t;
        z += g->localPos_.z;
    }
    return {t.tx, t.ty, z};
}

void GameObject::setName(std::string n) {
    if (n == name_) return;
    const std::string old = std::exchange(name_, std::move(n));
    if (world_) world_->objects_.renamed(*this, old);
}

void GameObject::setTag(std::string t) {
    tag_ = std::move(t);
    if (world_) ++world_->tagChanges_;
}

void GameObject::settlePoseNow() const { world_->poses_.settle(poseSlot_); }

void GameObject::setPosition(Vec3 p) {
    settlePose();
    const GameObject* parent = world_->get(parent_);
    if (!parent) {
        transformWritten(localPos_, p);
        localPos_ = p;
        return;
    }
    transformWritten();
    const Vec2 local = parent->worldTransform().inverse().apply(p.xy());
    localPos_ = {local.x, local.y, p.z - parent->position().z};
}

void GameObject::unwatchBody() {
    bodyWatched_ = false;
    world_->physics().bodyMayHaveMoved(id_);
}

void GameObject::attach(std::unique_ptr<Component> c) { world_->attachComponent(*this, std::move(c)); }

void GameObject::reserveComponents(std::size_t n) {
    componentKinds_.reserve(n);
    components_.reserve(n);
}

Component& GameObject::holdComponent(std::unique_ptr<Component> c) {
    Component& held = *c;
    components_.push_back(std::move(c));
    componentKinds_.push_back(held.kinds());
    noteComponentAdded(held, held.kinds());
    return held;
}

void GameObject::dropComponentAt(std::size_t i) {
    const ComponentKinds kinds = componentKinds_[i];
    componentKinds_.erase(componentKinds_.begin() + static_cast<std::ptrdiff_t>(i));
    components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
    noteComponentsRemoved(kinds);
}

void GameObject::dropEmptyComponentPlaces(ComponentKinds gone) {
    std::size_t kept = 0;  // the kinds of those that stay, in order
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) componentKinds_[kept++] = componentKinds_[i];
    componentKinds_.resize(kept);
    std::erase(components_, nullptr);
    noteComponentsRemoved(gone);
}

void GameObject::noteComponentAdded(Component& c, ComponentKinds kinds) {
    ++componentsSerial_;
    for (unsigned i = 0; i < kWalkedKinds; ++i) {
        if (!(kinds & kindBit(static_cast<ComponentKind>(static_cast<unsigned>(ComponentKind::fixedUpdate) + i)))) continue;
        if (walkedFirst_[i]) walkedMany_ = static_cast<std::uint8_t>(walkedMany_ | (1u << i));
        else walkedFirst_[i] = &c;
    }
}

void GameObject::noteComponentsRemoved(ComponentKinds kinds) {
    ++componentsSerial_;
    if (!(kinds & kWalkedBits)) return;  // the many audio players of one object come and go here
    walkedFirst_.fill(nullptr);
    walkedMany_ = 0;
    for (std::size_t c = 0; c < components_.size(); ++c) noteComponentAdded(*components_[c], componentKinds_[c]);
}

void GameObject::removeComponent(Component& c) {
    // The component leaves the object that holds it, whichever object was asked: queued anywhere
    // else it would stay on and be left as a pointer that outlives it when its holder goes.
    if (c.object_ != this) {
        if (c.object_) c.object_->removeComponent(c);
        return;
    }
    // Asked twice in a frame: it leaves once (a second entry would name it after it is freed). The
    // flag is set only here and the component is gone by the end of the frame, so a set flag means
    // it is queued already; no search of a queue that a trim of many players makes long.
    if (c.removing_) return;
    c.removing_ = true;
    c.onDeactivated();
    if (auto* b = GameObject::as<Behaviour>(&c)) world_->stopRoutines(*b);
    componentsToRemove_.push_back(&c);
    world_->objects_.queueComponentRemoval(id_);  // dropped at the end of the frame
}

GameObject* GameObject::lookup(ObjectId id) const { return world_->get(id); }

Behaviour* GameObject::addBehaviour(std::string_view className) {
    std::unique_ptr<Behaviour> b = world_->behaviours().make(className);
    if (!b) {
        world_->log().error("no behaviour class '" + std::string(className) + "' to add to '" + name_ + "'");
        return nullptr;
    }
    Behaviour* raw = b.get();
    attach(std::move(b));
    return raw;
}

}  // namespace eng
