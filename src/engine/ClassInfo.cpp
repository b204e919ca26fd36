/*
 * Turns scene JSON into typed field values and back. Each read checks the JSON's type, and for
 * numbers the range, before it converts, and throws FieldTypeError on a mismatch; a setter built
 * by ClassBuilder thus leaves its member untouched unless the whole value was accepted. Lists go
 * element by element through the codec of their element type. The template bodies are here and not
 * in the header, so a field type becomes usable once it has its specialisations and its
 * instantiation at the end.
 */
#include "engine/ClassInfo.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// The result stays null when the field has no write function.
Json FieldInfo::get(const Behaviour& b, const World& w) const {
    Json out;
    if (write) write(b, w, out);
    return out;
}

// The one generic body: it serves all field types, which supply their own writeTo.
template <class T>
Json FieldCodec<T>::write(const T& v) {
    Json out;
    writeTo(v, out);
    return out;
}

template <>
bool FieldCodec<bool>::read(const Json& j) {
    // Numbers and strings are not coerced, so 1 or "true" is an error.
    if (!j.is_boolean()) throw FieldTypeError("expected true or false");
    return j.get<bool>();
}
template <>
void FieldCodec<bool>::writeTo(const bool& v, Json& out) { out = v; }

namespace {
// A scene's number as the field's type holds it: a whole number beyond int, or a number beyond
// float, is refused here rather than wrapped or turned into an infinity.
constexpr double kFloatMax = static_cast<double>(std::numeric_limits<float>::max());
const std::string kIntRange = "from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                              std::to_string(std::numeric_limits<int>::max());

float readFloat(const Json& j, const char* expected) {
    if (!j.is_number()) throw FieldTypeError(expected);
    // Taken as a double first so the range can be tested before narrowing; 1e39 fits a double but
    // not a float.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kFloatMax) throw FieldTypeError(std::string(expected) + " within the range of a float");
    return static_cast<float>(d);
}
}  // namespace

template <>
int FieldCodec<int>::read(const Json& j) {
    // A whole value written as a float counts, so 3.0 is accepted and 3.5 is not. isfinite is
    // needed because an infinity equals its own floor.
    const bool whole = j.is_number_integer() ||
                       (j.is_number_float() && std::isfinite(j.get<double>()) && j.get<double>() == std::floor(j.get<double>()));
    if (!whole) throw FieldTypeError("expected a whole number");
    bool inRange = false;
    // Unsigned has to be tested first: the JSON library's is_number_integer is true for unsigned
    // values too, and 18446744073709551615 read as a signed 64-bit number would become -1 and
    // pass.
    if (j.is_number_unsigned()) inRange = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    else if (j.is_number_integer()) inRange = j.get<std::int64_t>() >= std::numeric_limits<int>::min() && j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    else inRange = j.get<double>() >= std::numeric_limits<int>::min() && j.get<double>() <= std::numeric_limits<int>::max();
    if (!inRange) throw FieldTypeError("expected a whole number " + kIntRange);
    // The range test above makes both narrowing casts keep the exact value.
    return j.is_number_float() ? static_cast<int>(j.get<double>()) : static_cast<int>(j.get<std::int64_t>());
}
template <>
void FieldCodec<int>::writeTo(const int& v, Json& out) { out = v; }

template <>
float FieldCodec<float>::read(const Json& j) {
    return readFloat(j, "expected a number");
}
template <>
void FieldCodec<float>::writeTo(const float& v, Json& out) { out = v; }

template <>
std::string FieldCodec<std::string>::read(const Json& j) {
    if (!j.is_string()) throw FieldTypeError("expected a string");
    return j.get<std::string>();
}
template <>
void FieldCodec<std::string>::writeTo(const std::string& v, Json& out) { out = v; }

template <>
Vec2 FieldCodec<Vec2>::read(const Json& j) {
    // The size is checked before the elements are touched, because indexing a const JSON array
    // past its end is undefined.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw FieldTypeError("expected [x, y]");
    return {readFloat(j[0], "expected [x, y]"), readFloat(j[1], "expected [x, y]")};
}
template <>
void FieldCodec<Vec2>::writeTo(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

template <>
Vec3 FieldCodec<Vec3>::read(const Json& j) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) throw FieldTypeError("expected [x, y] or [x, y, z]");
    for (const auto& e : j)
        if (!e.is_number()) throw FieldTypeError("expected [x, y] or [x, y, z]");
    const char* expected = "expected [x, y] or [x, y, z]";
    // A missing z becomes 0, so [1, 2] reads as (1, 2, 0).
    return {readFloat(j[0], expected), readFloat(j[1], expected), j.size() == 3 ? readFloat(j[2], expected) : 0.0f};
}
template <>
void FieldCodec<Vec3>::writeTo(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

// [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"
template <>
Color FieldCodec<Color>::read(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            // For "#ff8000" v is 0xff8000, giving red 1, green 128/255 (about 0.5) and blue 0,
            // with alpha 1. In "#ff800080" the shift by 8 yields the same rgb and the low byte
            // gives alpha, about 0.5.
            const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character that is not a hex digit, so reaching the
            // terminator rules out text such as "#ff80zz".
            if (end && *end == 0) {
                const bool alpha = s.size() == 9;
                const unsigned long rgb = alpha ? v >> 8 : v;
                return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
                        static_cast<float>(rgb & 255) / 255.0f, alpha ? static_cast<float>(v & 255) / 255.0f : 1.0f};
            }
        }
        throw FieldTypeError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& e : j)
            if (!e.is_number()) throw FieldTypeError("expected a colour [r, g, b(, a)] in 0..1");
        const char* expected = "expected a colour [r, g, b(, a)] in 0..1";
        // A three-number colour is opaque.
        return {readFloat(j[0], expected), readFloat(j[1], expected), readFloat(j[2], expected),
                j.size() == 4 ? readFloat(j[3], expected) : 1.0f};
    }
    throw FieldTypeError("expected a colour [r, g, b(, a)] in 0..1 or \"#rrggbb\"");
}
template <>
void FieldCodec<Color>::writeTo(const Color& c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }

namespace {
// One bad element throws and discards the whole list; an empty array gives an empty list.
template <class T>
std::vector<T> readList(const Json& j) {
    if (!j.is_array()) throw FieldTypeError("expected an array");
    std::vector<T> out;
    out.reserve(j.size());
    for (const auto& e : j) out.push_back(FieldCodec<T>::read(e));
    return out;
}
template <class T>
void writeList(const std::vector<T>& v, Json& out) {
    // Set before the loop so that an empty list is written as [] and not as null.
    out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::write(e));
}
}  // namespace

// Defines read and writeTo for a list of T. T needs its own codec above, since the helpers call it
// for the elements.
#define GB_FIELD_LIST(T)                                                                               \
    template <>                                                                                        \
    std::vector<T> FieldCodec<std::vector<T>>::read(const Json& j) { return readList<T>(j); }         \
    template <>                                                                                        \
    void FieldCodec<std::vector<T>>::writeTo(const std::vector<T>& v, Json& out) { writeList<T>(v, out); }
GB_FIELD_LIST(bool)
GB_FIELD_LIST(int)
GB_FIELD_LIST(float)
GB_FIELD_LIST(std::string)
GB_FIELD_LIST(Vec2)
GB_FIELD_LIST(Vec3)
GB_FIELD_LIST(Color)
#undef GB_FIELD_LIST

template struct FieldCodec<bool>;
// Instantiating emits write, the member with no specialisation, for callers in other files. These
// lines must stay below the specialisations, because C++ does not allow a member to be specialised
// after it has been instantiated.
template struct FieldCodec<int>;
template struct FieldCodec<float>;
template struct FieldCodec<std::string>;
template struct FieldCodec<Vec2>;
template struct FieldCodec<Vec3>;
template struct FieldCodec<Color>;
// A new list type needs an entry here as well as its GB_FIELD_LIST line.
template struct FieldCodec<std::vector<bool>>;
template struct FieldCodec<std::vector<int>>;
template struct FieldCodec<std::vector<float>>;
template struct FieldCodec<std::vector<std::string>>;
template struct FieldCodec<std::vector<Vec2>>;
template struct FieldCodec<std::vector<Vec3>>;
template struct FieldCodec<std::vector<Color>>;

}  // namespace eng
