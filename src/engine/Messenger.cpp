#include "engine/Messenger.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Log.h"
#include "engine/ObjectTable.h"

namespace eng {

namespace {
// Behaviours of one object a send keeps without the heap.
constexpr std::size_t kInlineReceivers = 8;

std::optional<Value> convertArg(const Value& v, ArgKind want) {
    const ArgKind have = kindOf(v);
    if (want == ArgKind::none) return Value{};
    if (want == have) return v;
    if (want == ArgKind::integer && have == ArgKind::real) return Value{static_cast<int>(std::lround(std::get<float>(v)))};
    if (want == ArgKind::real && have == ArgKind::integer) return Value{static_cast<float>(std::get<int>(v))};
    return std::nullopt;
}
}  // namespace

bool Messenger::send(ObjectId target, const std::string& message, const Value& arg, bool requireReceiver) const {
    GameObject* o = objects_.get(target);
    if (!o) return false;
    bool handled = false;
    // With a required receiver this is reported as a plain line: a blow that lands in the frame its
    // target dies is part of play, not a fault.
    if (o->isRemoving()) {
        if (requireReceiver) plain_.info("message '" + message + "' not delivered: '" + o->name() + "' is being removed");
        return false;
    }
    if (o->activeInHierarchy()) {
        // The receivers are the behaviours the object holds now (one a handler adds hears nothing
        // of this message); kept in place, as few objects hold more than kInlineReceivers.
        std::array<Behaviour*, kInlineReceivers> held;
        std::vector<Behaviour*> heldBeyond;
        std::size_t count = 0;
        // By the kinds kept beside the components: the others (sprites, colliders, animators) are
        // not visited.
        const auto& components = o->components();
        const auto& kinds = o->componentKinds();
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (!(kinds[i] & kindBit(ComponentKind::behaviour))) continue;
            auto* b = static_cast<Behaviour*>(components[i].get());
            if (b->isRemoving()) continue;
            if (count < held.size()) held[count] = b;
            else heldBeyond.push_back(b);
            ++count;
        }
        const ShortName name(message);
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = i < held.size() ? held[i] : heldBeyond[i - held.size()];
            if (b->isRemoving() || o->isRemoving()) continue;  // an earlier receiver removed it
            const MessageInfo* m = handlerOf(b->classInfo(), name, message);
            if (!m) continue;
            if (m->arg != ArgKind::none && m->arg == kindOf(arg)) {  // as sent: nothing to convert
                handled = true;
                m->call(*b, arg);
                continue;
            }
            const auto converted = convertArg(arg, m->arg);
            if (!converted) {
                log_.error("message '" + message + "' to '" + o->name() + "': " + b->classInfo().name + " takes " +
                           argKindName(m->arg) + ", got " + argKindName(kindOf(arg)));
                continue;
            }
            handled = true;
            m->call(*b, *converted);
        }
    }
    if (!handled && requireReceiver) log_.error("message '" + message + "' has no receiver on '" + o->name() + "'");
    return handled;
}

Messenger::ShortName::ShortName(std::string_view n) : size(n.size()), cacheable(n.size() <= kShortName) {
    if (cacheable && !n.empty()) std::memcpy(word, n.data(), n.size());  // an empty view may hold no pointer
}

const MessageInfo* Messenger::handlerOf(const ClassInfo& cls, const ShortName& name, std::string_view message) const {
    if (!name.cacheable) return cls.message(message);
    const auto address = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(&cls));
    const std::uint64_t mix = name.word[0] ^ (name.word[1] * 31) ^ name.size;
    const std::size_t slot =
        (address >> 4 ^ address >> 10 ^ static_cast<std::size_t>(mix ^ mix >> 17 ^ mix >> 35)) & (kCachedHandlers - 1);
    CachedHandler& e = handlers_[slot];
    if (e.cls == &cls && e.name == name) return e.info;
    e.cls = &cls;
    e.name = name;
    e.info = cls.message(message);
    return e.info;
}

bool Messenger::invoke(Behaviour& b, const std::string& method, const Value& arg) const {
    if (b.isRemoving()) return false;  // marked for removal: no more calls
    const MessageInfo* m = b.classInfo().message(method);
    if (!m) {
        log_.error("'" + b.classInfo().name + "' has no method '" + method + "'");
        return false;
    }
    const auto converted = convertArg(arg, m->arg);
    if (!converted) {
        log_.error("method '" + method + "' of " + b.classInfo().name + " takes " + argKindName(m->arg) + ", got " +
                   argKindName(kindOf(arg)));
        return false;
    }
    m->call(b, *converted);
    return true;
}

}  // namespace eng
