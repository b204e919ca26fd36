/*
 * Turns key=value files into maps and answers text lookups from them. Generate drives the build:
 * for each entry of `languages` it resolves the path, reads the file with readTable, hands the
 * text to parse and stores the table in `data` under the file's stem. SetLanguage builds `data` if
 * there is none yet, shares one of its tables as CurrentData and notifies; GetString calls it on
 * the first lookup, so callers need not build first. Because tables are shared and const,
 * CurrentData keeps its old table through a later Generate until SetLanguage runs again.
 */
#include "core/Localization.h"

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <system_error>

#include "core/GameManager.h"
#include "core/Languages.h"
#include "engine/InputText.h"
#include "platform/Platform.h"

namespace core {

namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const std::size_t b = s.find_first_not_of(ws);
    // An all-blank string must leave here: substr throws when its start is npos.
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    // Both ends are inclusive, hence the + 1: "  a b " has b = 2 and e = 4, so 3 characters, "a
    // b", remain.
    return s.substr(b, e - b + 1);
}

// Every backslash-n becomes a line feed, left to right.
std::string unescapeLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end, or before another character, is copied as it stands. With
        // two backslashes before an n, the first is copied and the second still makes a line feed.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

void Localization::describe(eng::ClassBuilder<Localization>& c) {
    Singleton<Localization>::describe(c);
    c.field("languages", &Localization::languages);
}

std::optional<std::string> Localization::readTable(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return why = "there is no such file", std::nullopt;
    if (!fs::is_regular_file(st)) return why = "it is not a regular file", std::nullopt;
    // When this fails, `size` is the largest uintmax_t, so every later use of it looks at `ec`
    // first.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes)
        return why = "it is " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxFileBytes), std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return why = "it cannot be opened", std::nullopt;
    // No further than the limit, should the file have grown since.
    std::string text(ec ? kMaxFileBytes + 1 : static_cast<std::size_t>(size) + 1, '\0');
    // The buffer has one byte more than expected, which is how growth shows: a 10-byte file gets
    // 11 bytes of room, and reading 11 means it grew. An unchanged file therefore hits end of
    // file, which sets failbit but not badbit, so only bad() counts as an error.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return why = "it cannot be read", std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) return why = "it is more than " + std::to_string(kMaxFileBytes) + " bytes", std::nullopt;
    if (!ec && text.size() > size) return why = "it grew while it was read", std::nullopt;
    // A byte-order mark is not part of the first key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

Localization::Table Localization::parse(const std::string& text, std::optional<std::string>* duplicate,
                                        std::vector<std::string>* refused) {
    Table table;
    std::size_t pos = 0;
    int number = 0;
    auto refuse = [&](const std::string& why) {
        if (refused) refused->push_back("line " + std::to_string(number) + ": " + why);
    };
    // The <= gives a last line without a line feed its turn; then pos becomes size + 1 and the
    // loop ends. After a closing line feed it yields one empty line, skipped for want of "=".
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Skipped lines count too, so the reported number matches the line in the file.
        ++number;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        // Trimming comes before unescaping, so a backslash-n written at either end of the value
        // survives as a line feed instead of being trimmed away.
        std::string value = unescapeLineBreaks(trim(line.substr(eq + 1)));
        using eng::InputText;
        if (key.size() > kMaxKeyBytes) {
            refuse("a key is at most " + std::to_string(kMaxKeyBytes) + " bytes, this one " + std::to_string(key.size()) +
                   " (" + InputText::quoted(key, 40) + ")");
            continue;
        }
        if (const std::size_t bad = InputText::firstBadUtf8(key); bad != std::string::npos) {
            refuse("the key " + InputText::quoted(key, 40) + " is not UTF-8 at byte " + std::to_string(bad + 1));
            continue;
        }
        if (value.size() > kMaxTextBytes) {
            refuse("the text of " + InputText::quoted(key, 40) + " is " + std::to_string(value.size()) +
                   " bytes, at most " + std::to_string(kMaxTextBytes) + "; the key shows as itself");
            continue;
        }
        // The reported byte counts from 1 within the trimmed, unescaped text, not within the line
        // of the file.
        if (const std::size_t bad = InputText::firstBadUtf8(value); bad != std::string::npos) {
            refuse("the text of " + InputText::quoted(key, 40) + " is not UTF-8 at byte " + std::to_string(bad + 1) +
                   "; the key shows as itself");
            continue;
        }
        // emplace never overwrites, so the first text of a repeated key stays, and the table
        // returned holds what came before the repeat. Refused lines were never entered and so do
        // not count as a first use.
        if (!table.emplace(key, std::move(value)).second) {
            if (duplicate) *duplicate = key;
            return table;
        }
    }
    return table;
}

std::string Localization::pathOf(const std::string& file) const {
    if (std::filesystem::path(file).is_absolute()) return file;
    // Without a platform or a language folder the name is used as given, relative to the working
    // directory.
    const plat::Platform* p = GameManager::configuredPlatform(world());
    if (!p || p->langDir.empty()) return file;
    return (std::filesystem::path(p->langDir) / file).string();
}

void Localization::Generate() {
    // Set before any file is read, so `data` exists even after an early return and SetLanguage
    // does not build again on every call.
    data.emplace();
    for (const std::string& file : languages) {
        const std::string name = std::filesystem::path(file).stem().string();
        const std::string path = pathOf(file);
        // Only the stem counts: "a/en.txt" and "b/en.txt" both give "en" and clash.
        if (data->count(name)) {
            log().error("language table name \"" + name + "\" is used twice (" + path + "); the tables stay incomplete");
            return;
        }
        std::string why;
        const std::optional<std::string> text = readTable(path, why);
        // The address tells the first entry from the others, which works only while `file` is a
        // reference into `languages`. The first table is the fallback for the rest, so its absence
        // is an error below.
        if (!text && &file != &languages.front() && !std::filesystem::exists(path)) {
            // A language whose table is not there (yet): its texts read from the first table.
            log().info("no language file " + path + "; that language shows the texts of " + languages.front());
            (*data)[name] = std::make_shared<const Table>();
            continue;
        }
        // An empty table is stored rather than none, so SetLanguage still finds the name and can
        // switch to it.
        if (!text) {
            log().error("cannot read language file " + path + ": " + why + "; its keys show as themselves");
            (*data)[name] = std::make_shared<const Table>();
            continue;
        }
        std::optional<std::string> duplicate;
        std::vector<std::string> refused;
        auto table = std::make_shared<const Table>(parse(*text, &duplicate, &refused));
        (*data)[name] = std::move(table);
        // With 8 refused lines, 5 are logged one by one and the line after the loop tells of 3
        // more.
        for (std::size_t i = 0; i < refused.size() && i < static_cast<std::size_t>(kMaxReports); ++i)
            log().error(eng::InputText::line("language file " + path + " " + refused[i]));
        if (refused.size() > static_cast<std::size_t>(kMaxReports))
            log().error("language file " + path + ": " + std::to_string(refused.size() - static_cast<std::size_t>(kMaxReports)) +
                        " more lines left out as above");
        // This file's table is already stored, with the keys before the repeat; the files after it
        // get no entry.
        if (duplicate) {
            log().error("duplicate key \"" + eng::InputText::shown(*duplicate) + "\" in language file " + path +
                        "; the tables stay incomplete");
            return;
        }
    }
}

void Localization::SetLanguage(int id) {
    if (!data) Generate();
    if (id < 0 || static_cast<std::size_t>(id) >= languages.size()) return;
    const std::string name = std::filesystem::path(languages[static_cast<std::size_t>(id)]).stem().string();
    auto it = data->find(name);
    if (it == data->end()) return;  // the build stopped before this table
    // Assigned before notify, so a callback that asks GetString gets the new language.
    CurrentData = it->second;
    onLocalize.notify();
}

std::string Localization::GetString(const std::string& key) {
    // The first lookup may thus run the onLocalize callbacks. Their own lookups do not come back
    // in here, as CurrentData is set by then.
    if (!CurrentData) {
        SetLanguage(Languages::current(world()));
        if (!CurrentData) SetLanguage(0);  // a scene that lists fewer tables than the game speaks
    }
    if (CurrentData) {
        auto it = CurrentData->find(key);
        if (it != CurrentData->end()) return it->second;
    }
    // A text not yet translated reads from the first table.
    if (data && !languages.empty()) {
        auto first = data->find(std::filesystem::path(languages.front()).stem().string());
        // When the current table is the first one, it has just been searched.
        if (first != data->end() && first->second != CurrentData) {
            auto it = first->second->find(key);
            if (it != first->second->end()) return it->second;
        }
    }
    return key;
}

void Localization::followObject(eng::World& world, eng::ObjectId id, std::function<void(eng::GameObject&)> relabel) {
    Localization* loc = Instance(world);
    if (!loc) return;
    // The callback keeps the id and looks the object up at each notification, never holding a
    // pointer that could dangle. The token is not kept, so each call adds a callback that stays in
    // the list.
    loc->onLocalize.subscribe([&world, id, relabel = std::move(relabel)] {
        if (eng::GameObject* o = world.get(id)) relabel(*o);
    });
}

std::string Localization::Get(eng::World& world, const std::string& key) {
    Localization* loc = Instance(world);
    return loc ? loc->GetString(key) : key;
}

std::string Localization::Get(eng::World& world, const std::string& key, const std::vector<std::string>& values) {
    return fill(Get(world, key), values);
}

std::string Localization::fill(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // A mark is "{", one or more digits, "}"; one pass, so a value's own text is left alone.
        std::size_t end = i + 1;
        std::size_t index = 0;
        // Reads at most four digits, which keeps `index` under 10000 whatever the text holds. In
        // "{12345}" it stops at the 5, which is not "}", so the text stays as it is.
        while (text[i] == '{' && end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i <= 4)
            index = index * 10 + static_cast<std::size_t>(text[end++] - '0');
        // The first test asks for at least one digit, so "{}" is copied. "{1} of {0}" with values
        // "3" and "9" gives "9 of 3".
        if (end > i + 1 && end < text.size() && text[end] == '}' && index < values.size()) {
            out += values[index];
            i = end + 1;
        } else {
            // Copies one character and tries again from the next, so in "{{0}" the first brace
            // stays and the mark after it is still filled.
            out += text[i++];
        }
    }
    return out;
}

}  // namespace core
