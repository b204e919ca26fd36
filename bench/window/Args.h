#pragma once
// The window benchmarks' command lines: `--name value` pairs. A bad or missing value ends the
// program with one line naming the option (thrown as std::runtime_error).
#include <map>
#include <string>

namespace bench {

class Args {
public:
    // `known`: the options taken; any other is an error.
    Args(int argc, char** argv, std::initializer_list<const char*> known);
    std::string text(const std::string& name, const std::string& fallback = "") const;
    // A whole number from `lo` to `hi`.
    int count(const std::string& name, int fallback, int lo, int hi) const;
    bool has(const std::string& name) const { return values_.count(name) > 0; }

private:
    std::map<std::string, std::string> values_;
};

// A benchmark program's main: runs `run`, and an exception becomes one line on standard error,
// "PROGRAM: what", and exit status 1.
int runMain(const char* program, int (*run)(int, char**), int argc, char** argv);

}  // namespace bench
