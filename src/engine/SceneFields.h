#pragma once
// Reading a component's scene keys: one value per key, a key left out keeps the value the
// component already has, a value of the wrong type is a FieldError naming the key.
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/ClassInfo.h"
#include "engine/Component.h"

namespace eng {

// Sets `out` from desc[key] when the key is there; a value of the wrong type is a FieldError.
template <class T>
void readField(const Json& desc, const char* key, T& out) {
    if (!desc.contains(key)) return;
    try {
        out = FieldCodec<T>::read(desc[key]);
    } catch (const FieldTypeError& e) {
        throw FieldError(key, e.what());
    }
}

// Sets `out` from one of the named choices of desc[key] (a string).
template <class E>
void readChoice(const Json& desc, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
    if (!desc.contains(key)) return;
    const Json& v = desc[key];
    std::string names;
    for (const auto& [name, value] : choices) {
        if (v.is_string() && v.get<std::string>() == name) {
            out = value;
            return;
        }
        names += names.empty() ? "" : ", ";
        names += std::string("\"") + name + "\"";
    }
    throw FieldError(key, "expected one of " + names);
}

}  // namespace eng
