#include "engine/ClassInfo.h"

#include <cstdlib>

namespace eng {

Color FieldCodec<Color>::read(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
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
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    throw FieldTypeError("expected a colour [r, g, b(, a)] in 0..1 or \"#rrggbb\"");
}

}  // namespace eng
