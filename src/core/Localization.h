#pragma once
// The language tables of one scene: text resources of key=value lines, one per language, turned
// into maps on first need. Lookups answer from the current language's table; a key the table lacks
// reads as itself.
//
// Table text: lines split at line feeds; a line without "=" is skipped; the key is the text before
// the first "=", the value everything after it, both trimmed of white space; then every backslash-n
// in the value becomes a line feed. A carriage return at a line end goes with the trimming.
// Checked as read (docs/input.md): a table file is a regular file of at most kMaxFileBytes; a key
// is at most kMaxKeyBytes, a text at most kMaxTextBytes (after the line breaks), both UTF-8. A
// line that breaks one of these is left out with one error line naming the file and the line
// number, and its key shows as itself.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Notifier.h"
#include "core/Singleton.h"

namespace core {

class Localization : public Singleton<Localization> {
public:
    static constexpr const char* className = "Localization";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxKeyBytes = 256;
    static constexpr std::size_t kMaxTextBytes = 2048;
    // Reports of refused lines per file; past this one line tells how many more there were.
    static constexpr int kMaxReports = 5;
    using Table = std::map<std::string, std::string>;

    // One file per language, in language order: a name under the platform's language folder (or an
    // absolute path). The table's name is the file name without its extension.
    std::vector<std::string> languages;
    // Every table by name; none until first built.
    std::optional<std::map<std::string, std::shared_ptr<const Table>>> data;
    // The current language's table; none until a language is set.
    std::shared_ptr<const Table> CurrentData;
    // Called after every successful SetLanguage.
    Notifier onLocalize;

    static void describe(eng::ClassBuilder<Localization>& c);

    // (Re)builds `data` from every file of `languages`. An unreadable file gives an empty table
    // (its keys read as themselves); a key twice in one file, or two files of the same name, stop
    // the build there with an error line naming the key (or name) and the file.
    void Generate();
    // Makes language `id` current and notifies; an id beyond the list changes nothing.
    void SetLanguage(int id);
    // The text for `key` in the current language (language 0 if none is set yet), else `key`.
    std::string GetString(const std::string& key);
    // GetString on the instance of `world`'s scene; `key` itself when the scene has none.
    static std::string Get(eng::World& world, const std::string& key);

    // Parses table text. On a repeated key, stops and reports it through `duplicate`. Each refused
    // line adds "line N: reason" to `refused`.
    static Table parse(const std::string& text, std::optional<std::string>* duplicate = nullptr,
                       std::vector<std::string>* refused = nullptr);
    // The text of the table file at `path`, or none with the reason in `why` (missing, not a
    // regular file, too large, unreadable). A byte-order mark is dropped.
    static std::optional<std::string> readTable(const std::string& path, std::string& why);

private:
    std::string pathOf(const std::string& file) const;
};

}  // namespace core
