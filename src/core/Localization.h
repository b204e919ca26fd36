#pragma once
// The language tables of one scene: text resources of key=value lines, one per language, turned
// into maps on first need. Lookups answer from the current language's table; a key the table lacks
// reads from language 0's table (English), and a key that one lacks too reads as itself. The first
// lookup in a scene selects the game session's language (core::Languages; 0 without a session).
//
// Table text: lines split at line feeds; a line without "=" is skipped; the key is the text before
// the first "=", the value everything after it, both trimmed of white space; then every backslash-n
// in the value becomes a line feed. A carriage return at a line end goes with the trimming.
// Checked as read (docs/input.md): a table file is a regular file of at most kMaxFileBytes; a key
// is at most kMaxKeyBytes, a text at most kMaxTextBytes (after the line breaks), both UTF-8. A
// line that breaks one of these is left out with one error line naming the file and the line
// number, and its key shows as itself.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Notifier.h"
#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/ObjectId.h"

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
    // (its keys read from language 0, or as themselves), with an error line; a file after the first
    // that does not exist (a language not shipped yet) only an information line; a key twice in one file, or two files of the same name, stop
    // the build there with an error line naming the key (or name) and the file.
    void Generate();
    // Makes language `id` current and notifies; an id beyond the list changes nothing.
    void SetLanguage(int id);
    // The text for `key` in the current language (the session's language if none is set yet), else
    // in language 0, else `key`.
    std::string GetString(const std::string& key);
    // GetString on the instance of `world`'s scene; `key` itself when the scene has none.
    static std::string Get(eng::World& world, const std::string& key);
    // Get, then fill with `values`: a text that joins words and values in each language's own order.
    static std::string Get(eng::World& world, const std::string& key, const std::vector<std::string>& values);
    // `text` with every "{0}" replaced by values[0], "{1}" by values[1], and so on; a mark without
    // a value stays as it is, and a value is never searched for marks itself.
    static std::string fill(const std::string& text, const std::vector<std::string>& values);
    // Has `relabel` called on `self` after every later language switch in `self`'s scene, for as
    // long as `self` exists, whether its object shows or not (a hidden panel shows the new texts
    // when it opens again). Held by the object's handle: nothing is called once it has gone. Call
    // it once per behaviour (start or awake); nothing happens in a scene without tables.
    template <class T>
    static void follow(T& self, void (T::*relabel)());

    // Parses table text. On a repeated key, stops and reports it through `duplicate`. Each refused
    // line adds "line N: reason" to `refused`.
    static Table parse(const std::string& text, std::optional<std::string>* duplicate = nullptr,
                       std::vector<std::string>* refused = nullptr);
    // The text of the table file at `path`, or none with the reason in `why` (missing, not a
    // regular file, too large, unreadable). A byte-order mark is dropped.
    static std::optional<std::string> readTable(const std::string& path, std::string& why);

private:
    static void followObject(eng::World& world, eng::ObjectId id, std::function<void(eng::GameObject&)> relabel);
    std::string pathOf(const std::string& file) const;
};

template <class T>
void Localization::follow(T& self, void (T::*relabel)()) {
    followObject(self.world(), self.gameObject().id(), [relabel](eng::GameObject& o) {
        if (T* b = o.get<T>()) (b->*relabel)();
    });
}

}  // namespace core
