/*
 * Makes a uniquely named folder, writes files below it and removes the whole tree with the object;
 * failures to make or write throw, failures to remove do not.
 */
#include "support/ScratchDir.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace gbtest {

ScratchDir::ScratchDir(std::string_view label) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("gb-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
    // string, and it is the folder's real path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a scratch folder " + pattern);
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::write(std::string_view name, std::string_view text) const {
    const std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the check below also sees a write that fails only
    // then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + p.string());
    return p.string();
}

}  // namespace gbtest
