#pragma once
// Message dispatch: a named call with one argument (none, int, float or string) to the behaviours
// of an object, at once, in component order. The one conversion: a float reaching an int handler
// is rounded to the nearest integer (std::lround); an int reaching a float handler widens.
#include <string>

#include "engine/LogChannel.h"
#include "engine/ObjectId.h"
#include "engine/Value.h"

namespace eng {

class Behaviour;
class ObjectTable;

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
    const ObjectTable& objects_;
    LogChannel log_;
    Log& plain_;
};

}  // namespace eng
