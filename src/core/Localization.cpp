#include "core/Localization.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/GameManager.h"
#include "platform/Platform.h"

namespace core {

namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Every backslash-n becomes a line feed, left to right.
std::string unescapeLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string text = ss.str();
    // A byte-order mark is not part of the first key.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

}  // namespace

void Localization::describe(eng::ClassBuilder<Localization>& c) {
    Singleton<Localization>::describe(c);
    c.field("languages", &Localization::languages);
}

Localization::Table Localization::parse(const std::string& text, std::optional<std::string>* duplicate) {
    Table table;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = unescapeLineBreaks(trim(line.substr(eq + 1)));
        if (!table.emplace(key, std::move(value)).second) {
            if (duplicate) *duplicate = key;
            return table;
        }
    }
    return table;
}

std::string Localization::pathOf(const std::string& file) const {
    if (std::filesystem::path(file).is_absolute()) return file;
    const plat::Platform* p = GameManager::configuredPlatform(world());
    if (!p || p->langDir.empty()) return file;
    return (std::filesystem::path(p->langDir) / file).string();
}

void Localization::Generate() {
    data.emplace();
    for (const std::string& file : languages) {
        const std::string name = std::filesystem::path(file).stem().string();
        const std::string path = pathOf(file);
        if (data->count(name)) {
            log().error("language table name \"" + name + "\" is used twice (" + path + "); the tables stay incomplete");
            return;
        }
        const std::optional<std::string> text = readFile(path);
        if (!text) {
            log().error("cannot read language file " + path + "; its keys show as themselves");
            (*data)[name] = std::make_shared<const Table>();
            continue;
        }
        std::optional<std::string> duplicate;
        auto table = std::make_shared<const Table>(parse(*text, &duplicate));
        (*data)[name] = std::move(table);
        if (duplicate) {
            log().error("duplicate key \"" + *duplicate + "\" in language file " + path +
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
    CurrentData = it->second;
    onLocalize.notify();
}

std::string Localization::GetString(const std::string& key) {
    if (!CurrentData) SetLanguage(0);
    if (CurrentData) {
        auto it = CurrentData->find(key);
        if (it != CurrentData->end()) return it->second;
    }
    return key;
}

std::string Localization::Get(eng::World& world, const std::string& key) {
    Localization* loc = Instance(world);
    return loc ? loc->GetString(key) : key;
}

}  // namespace core
