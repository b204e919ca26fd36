#pragma once
// The one way a test makes files: a folder of its own below the temporary folder, removed with
// everything in it when the object goes, also when the test fails an ASSERT or throws.
#include <filesystem>
#include <string>
#include <string_view>

namespace gbtest {

// The folder lies below std::filesystem::temp_directory_path(), so TMPDIR is honoured (ctest points
// it at a folder of the build's own and fails on anything left there). It is named
// "gb-<label>-XXXXXX", the last part made unique by mkdtemp, so that two folders of one test, two
// tests of one process and the processes ctest runs side by side never share one. The label says
// whose a folder left by a killed run was; keep it short, since the game quotes at most 80 bytes of
// a path in its refusals and tests look for the whole path there. The folder exists (empty) from
// the start.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view label = "scratch");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder with a trailing '/', for paths joined as text.
    std::string slash() const { return path_.string() + "/"; }
    // The path of `name` below the folder (nothing is made).
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    // Writes `text` as the whole of `name` below the folder (folders on its way made as needed) and
    // returns its path; throws when the file cannot be written.
    std::string write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path path_;
};

}  // namespace gbtest
