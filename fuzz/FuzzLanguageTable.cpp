// A language table file as the game reads it (Localization::Generate): the input is the file's
// bytes, read back through readTable (the size and type checks) and parsed with the checks on
// every line. Nothing here throws in the game; any exception, an entry beyond the limits or not
// UTF-8, or a refusal report of more than one line, is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Localization.h"
#include "engine/InputText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/gb-fuzz-language-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string why;
    const std::optional<std::string> text = core::Localization::readTable(path, why);
    if (!text) {
        if (size <= core::Localization::kMaxFileBytes || why.empty()) __builtin_trap();
        return 0;
    }
    std::optional<std::string> duplicate;
    std::vector<std::string> refused;
    const core::Localization::Table table = core::Localization::parse(*text, &duplicate, &refused);
    for (const auto& [key, value] : table) {
        if (key.size() > core::Localization::kMaxKeyBytes || value.size() > core::Localization::kMaxTextBytes) __builtin_trap();
        if (eng::InputText::firstBadUtf8(key) != std::string::npos || eng::InputText::firstBadUtf8(value) != std::string::npos)
            __builtin_trap();
    }
    for (const std::string& r : refused)
        if (eng::InputText::line(r).find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
