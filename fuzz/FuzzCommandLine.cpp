// The command line as main() reads it: the input's NUL-separated words are the words after the
// program's name. CommandLine::parse throws nothing; a bad word is status 2 with one line, so any
// exception, a status other than 0 and 2, or a refusal of more than one line is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputText.h"
#include "lib/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) words.emplace_back();
        else words.back() += static_cast<char>(data[i]);
    }
    if (size == 0) words.clear();
    const app::CommandLine::Result r = app::CommandLine::parse(words);
    if (r.options) {
        if (r.status != 0 || !r.error.empty()) __builtin_trap();
        const app::Options& o = *r.options;
        if (o.width < app::CommandLine::kMinSide || o.width > app::CommandLine::kMaxSide) __builtin_trap();
        if (o.height < app::CommandLine::kMinSide || o.height > app::CommandLine::kMaxSide) __builtin_trap();
        if (o.headless != !o.script.empty()) __builtin_trap();
    } else if (r.out.empty()) {
        if (r.status != 2 || r.error.empty() || r.error.find('\n') != std::string::npos ||
            r.error.size() > eng::InputText::kLine + 3)
            __builtin_trap();
    }
    return 0;
}
