#include "engine/Messenger.h"

#include <array>
#include <cmath>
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
        for (const auto& c : o->components())
            if (auto* b = GameObject::as<Behaviour>(c.get()); b && !b->isRemoving()) {
                if (count < held.size()) held[count] = b;
                else heldBeyond.push_back(b);
                ++count;
            }
        const MessageKey key(message);
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = i < held.size() ? held[i] : heldBeyond[i - held.size()];
            if (b->isRemoving() || o->isRemoving()) continue;  // an earlier receiver removed it
            const MessageInfo* m = b->classInfo().message(key);
            if (!m) continue;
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
