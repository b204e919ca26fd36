/*
 * Composes the message of a SceneError from file, object, field and reason, leaving out an empty
 * object or field.
 */
#include "engine/SceneDocument.h"

namespace eng {

namespace {
std::string describe(const std::string& file, const std::string& object, const std::string& field,
                     const std::string& why) {
    std::string m = "scene file '" + file + "'";
    if (!object.empty()) m += ": object '" + object + "'";
    if (!field.empty()) m += ": field '" + field + "'";
    return m + ": " + why;
}
}  // namespace

// The base is initialised first, so describe() reads the strings before they are moved.
SceneError::SceneError(std::string f, std::string o, std::string fl, const std::string& why)
    : std::runtime_error(describe(f, o, fl, why)),
      file(std::move(f)),
      object(std::move(o)),
      field(std::move(fl)),
      reason(why) {}

}  // namespace eng
