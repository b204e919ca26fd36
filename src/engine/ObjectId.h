#pragma once
// A handle to a scene object: an index into the world's object table plus the generation of that
// slot. A handle whose object has left the scene no longer matches its slot and reads as none.
#include <cstdint>
#include <functional>

namespace eng {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default handle is none

    bool isNone() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace eng

template <>
struct std::hash<eng::ObjectId> {
    std::size_t operator()(eng::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
};
