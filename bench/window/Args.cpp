/*
 * Turns the command line into a map of option names to raw text once, up front, and leaves
 * conversion to the moment a value is asked for. So a misspelt option fails at construction, but a
 * malformed number fails only when count reads it. Both throw, and runMain turns the exception
 * into an exit status.
 */
#include "Args.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace bench {

Args::Args(int argc, char** argv, std::initializer_list<const char*> known) {
    const std::vector<std::string> names(known.begin(), known.end());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (std::find(names.begin(), names.end(), a) == names.end()) throw std::runtime_error("unknown option '" + a + "'");
        if (i + 1 >= argc) throw std::runtime_error("option " + a + " needs a value");
        // Takes the next word whatever it looks like, even another option's name; a repeated
        // option keeps its last value.
        values_[a] = argv[++i];
    }
}

std::string Args::text(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int Args::count(const std::string& name, int fallback, int lo, int hi) const {
    auto it = values_.find(name);
    // The fallback is returned without the range check.
    if (it == values_.end()) return fallback;
    int v = 0;
    const std::string& s = it->second;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that doesn't fit, so "12x" yields 12 with `end`
    // short of the text's end; comparing `end` rejects it.
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        throw std::runtime_error("option " + name + ": '" + s + "' is not a whole number from " + std::to_string(lo) +
                                 " to " + std::to_string(hi));
    return v;
}

int runMain(const char* program, int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

}  // namespace bench
