#pragma once
// Message dispatch: a named call with one argument (none, int, float or string) to the behaviours
// of an object, at once, in component order. The one conversion: a float reaching an int handler
// is rounded to the nearest integer (std::lround); an int reaching a float handler widens.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/LogChannel.h"
#include "engine/ObjectId.h"
#include "engine/Value.h"

namespace eng {

class Behaviour;
class ObjectTable;
struct ClassInfo;
struct MessageInfo;

class Messenger {
public:
    // `log`: the world's own lines (errors); `plain`: the log that takes the info line about
    // messages to objects on their way out.
    Messenger(const ObjectTable& objects, LogChannel log, Log& plain) : objects_(objects), log_(std::move(log)), plain_(plain) {}

    // Every behaviour of the active object, enabled or not, that handles `message`; an object
    // marked for removal hears nothing more. With requireReceiver and no handler, one error line.
    bool send(ObjectId target, const std::string& message, const Value& arg, bool requireReceiver) const;
    // A named method of one behaviour, as UI bindings call it.
    bool invoke(Behaviour& b, const std::string& method, const Value& arg) const;

private:
    // A message name as the handler cache compares it: up to kShortName bytes, zero-padded, in
    // two words; longer names are not cached.
    static constexpr std::size_t kShortName = 16;
    struct ShortName {
        std::uint64_t word[2] = {0, 0};
        std::size_t size = 0;
        bool cacheable = false;
        explicit ShortName(std::string_view name);
        bool operator==(const ShortName& o) const { return size == o.size && word[0] == o.word[0] && word[1] == o.word[1]; }
    };
    // The handler of `message` (`name` is the same name) in `cls`, or null: through handlers_,
    // else the class's table.
    const MessageInfo* handlerOf(const ClassInfo& cls, const ShortName& name, std::string_view message) const;

    // Recent answers of the class tables, direct-mapped by class and name, so that a blast's
    // dozens of "hurt" sends hash no name and search no table. Entries name the class by address:
    // a ClassInfo outlives every behaviour made from it, and only the classes of live behaviours
    // are looked up. An entry answers only for the very name it holds.
    struct CachedHandler {
        const ClassInfo* cls = nullptr;
        ShortName name{std::string_view{}};
        const MessageInfo* info = nullptr;
    };
    static constexpr std::size_t kCachedHandlers = 64;
    mutable std::array<CachedHandler, kCachedHandlers> handlers_;

    const ObjectTable& objects_;
    LogChannel log_;
    Log& plain_;
};

}  // namespace eng
