/*
 * Turns the JSON text of the unit figures into a UnitTable handed out as const, or throws one
 * UnitTableError at the first bad value. Loading reads the text and passes it to parsing, which
 * runs a reader made for that one text. The reader takes the two class rows first and copies them
 * into each kind before laying the kind's own figures on top, so that order must stay. Its
 * checking helpers pass along a dotted path such as heroes.BladeMan.hp for the message. Afterwards
 * the table is just searched, by linear scans over the stored rows.
 */
#include "combat/UnitTable.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace combat {

using Json = nlohmann::json;

namespace {

// Bounds of the figures: wide enough for any tuning, narrow enough that no sum of them overflows
// and no step moves a unit past what the physics world takes in one step (2 world units).
constexpr double kMaxFigure = 1e7;
// Applied to either sign: a speed may be anything from -1 to 1, both ends included.
constexpr double kMaxSpeed = 1.0;
constexpr double kMaxDistance = 100.0;
// Rows 0 to 4. As a row used twice is refused too, a table holds at most five hero kinds, and a
// sixth needs this raised.
constexpr int kUpgradeRows = 5;
constexpr int kLastCampaignLevel = 5;

// Quotes a bad value in a message. A dump of 41 characters or more is cut to 37 plus three dots,
// so a whole object put where a number belongs still gives a short line.
std::string shown(const Json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

}  // namespace

// Reads one file's rows, field by field; the first bad value ends the read with its line.
class UnitTableReader {
public:
    explicit UnitTableReader(std::string fileName) : file_(std::move(fileName)) {}

    // The table is writable only in here, and a failure throws before the return, so no caller
    // sees a half-filled one. Json keeps object keys sorted, so heroes_ and zombies_ follow the
    // kinds' names, not their order in the file.
    std::shared_ptr<const UnitTable> read(const std::string& text) {
        Json doc;
        try {
            doc = Json::parse(text);
        } catch (const Json::exception& e) {
            // parse_error, and out_of_range for a number beyond a double.
            fail("", std::string("does not parse: ") + e.what());
        }
        auto table = std::make_shared<UnitTable>();
        table->fileName_ = file_;
        const Json& top = object(doc, "");
        only(top, "", {"heroClass", "zombieClass", "heroes", "zombies"});
        heroFigures(member(top, "", "heroClass"), "heroClass", table->heroClass_, true);
        zombieFigures(member(top, "", "zombieClass"), "zombieClass", table->zombieClass_, true);

        const Json& heroes = object(member(top, "", "heroes"), "heroes");
        // These sets span all hero rows. The lookups by spawn name, icon and number return the
        // first match, so a second row with the same value could never be found.
        std::set<std::string> icons, spawnNames, templates;
        std::set<int> types, rows;
        for (const auto& [kind, row] : heroes.items()) {
            if (isComment(kind)) continue;
            const std::string at = "heroes." + kind;
            object(row, at);
            // The full key list is checked here because heroFigures skips that check for a kind's
            // row. A new hero figure has to be added both here and to the list there.
            only(row, at, {"template", "spawnName", "upgradeRow", "gateDamage", "hire", "speed", "detectDis", "damage",
                           "hp", "dieScore", "attackSFX", "startSFX"});
            HeroKind k;
            k.kind = kind;
            k.templateName = name(member(row, at, "template"), at + ".template");
            k.spawnName = name(member(row, at, "spawnName"), at + ".spawnName");
            k.upgradeRow = whole(member(row, at, "upgradeRow"), at + ".upgradeRow", 0, kUpgradeRows - 1);
            k.gateDamage = number(member(row, at, "gateDamage"), at + ".gateDamage", 0, kMaxFigure);
            // Copy first, then overlay: with a class hp of 100 and speed of 0.01, a row giving
            // only hp 250 ends with 250 and 0.01. The other order would wipe out the row's own
            // figures.
            k.figures = table->heroClass_;
            heroFigures(row, at, k.figures, false);
            hire(member(row, at, "hire"), at + ".hire", k.hire);
            unique(spawnNames, k.spawnName, at + ".spawnName");
            unique(templates, k.templateName, at + ".template");
            unique(rows, k.upgradeRow, at + ".upgradeRow");
            unique(icons, k.hire.icon, at + ".hire.icon");
            unique(types, k.hire.heroType, at + ".hire.heroType");
            table->heroes_.push_back(std::move(k));
        }

        const Json& zombies = object(member(top, "", "zombies"), "zombies");
        for (const auto& [kind, row] : zombies.items()) {
            if (isComment(kind)) continue;
            const std::string at = "zombies." + kind;
            ZombieKind k;
            k.kind = kind;
            k.figures = table->zombieClass_;
            // This call also checks the row's type and keys, which the hero loop does for itself.
            // The hp copied from the class row stays.
            zombieFigures(row, at, k.figures, false);
            table->zombies_.push_back(std::move(k));
        }
        return table;
    }

private:
    // Joins the parts as file, path and reason, leaving out the path when the whole document is
    // meant. It never returns, so the helpers can use a value right after their check.
    [[noreturn]] void fail(const std::string& at, const std::string& why) const {
        throw UnitTableError(file_ + ": " + (at.empty() ? "" : at + ": ") + why);
    }

    static bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

    // Returns its argument so that the check can wrap a lookup. The reference points into the
    // parsed document, which read() keeps alive until it is done.
    const Json& object(const Json& v, const std::string& at) const {
        if (!v.is_object()) fail(at, "expected an object, got " + shown(v));
        return v;
    }

    // Unknown keys are refused, so that a misspelt figure is not silently left at its default.
    void only(const Json& row, const std::string& at, std::initializer_list<const char*> known) const {
        for (const auto& [key, value] : row.items()) {
            if (isComment(key)) continue;
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) fail(at + "." + key, "unknown field");
        }
    }

    // For fields that must be there; figures a row may omit go through figure(). At the top level
    // the path is the bare key, without a leading dot.
    const Json& member(const Json& row, const std::string& at, const char* key) const {
        const auto it = row.find(key);
        if (it == row.end()) fail(at.empty() ? key : at + "." + key, "missing");
        return *it;
    }

    // Both bounds are allowed. The type test comes first because get<double> throws the library's
    // own error on a non-number, and read() converts only errors from parsing. Whole figures up to
    // 10,000,000 survive the narrowing to float exactly.
    float number(const Json& v, const std::string& at, double lo, double hi) const {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
            std::ostringstream why;
            why << "expected a number from " << lo << " to " << hi << ", got " << shown(v);
            fail(at, why.str());
        }
        return static_cast<float>(v.get<double>());
    }

    // Takes 3 and 3.0 alike but refuses 3.5. The range is tested on the double before the cast,
    // since converting a double too large for an int is undefined.
    int whole(const Json& v, const std::string& at, int lo, int hi) const {
        const bool isWhole = v.is_number_integer() || (v.is_number_float() && std::isfinite(v.get<double>()) &&
                                                        v.get<double>() == std::floor(v.get<double>()));
        if (!isWhole || v.get<double>() < lo || v.get<double>() > hi)
            fail(at, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                         shown(v));
        return static_cast<int>(v.get<double>());
    }

    // A sound name: "" plays nothing.
    std::string text(const Json& v, const std::string& at) const {
        if (!v.is_string()) fail(at, "expected a string, got " + shown(v));
        return v.get<std::string>();
    }

    // An object name: not empty.
    std::string name(const Json& v, const std::string& at) const {
        std::string s = text(v, at);
        if (s.empty()) fail(at, "expected a name, got \"\"");
        return s;
    }

    template <class T>
    void unique(std::set<T>& seen, const T& value, const std::string& at) const {
        if (!seen.insert(value).second) fail(at, "used by another row");
    }

    // A class row has every figure; a kind's row may leave any out (the class row's value stays).
    template <class Read>
    void figure(const Json& row, const std::string& at, const char* key, bool required, Read read) const {
        const auto it = row.find(key);
        if (it == row.end()) {
            if (required) fail(at + "." + key, "missing");
            return;
        }
        // The callback picks the check and the field to fill; it gets the full path, such as
        // heroClass.speed, for its message.
        read(*it, at + "." + key);
    }

    // With isClass set, the row must hold every figure and nothing else. Otherwise f must already
    // hold the class values, since an absent figure leaves its field untouched.
    void heroFigures(const Json& row, const std::string& at, HeroFigures& f, bool isClass) {
        object(row, at);
        if (isClass) only(row, at, {"speed", "detectDis", "damage", "hp", "dieScore", "attackSFX", "startSFX"});
        figure(row, at, "speed", isClass, [&](const Json& v, const std::string& w) { f.speed = number(v, w, -kMaxSpeed, kMaxSpeed); });
        figure(row, at, "detectDis", isClass, [&](const Json& v, const std::string& w) { f.detectDis = number(v, w, 0, kMaxDistance); });
        figure(row, at, "damage", isClass, [&](const Json& v, const std::string& w) { f.damage = number(v, w, 0, kMaxFigure); });
        figure(row, at, "hp", isClass, [&](const Json& v, const std::string& w) { f.hp = number(v, w, 1, kMaxFigure); });
        figure(row, at, "dieScore", isClass, [&](const Json& v, const std::string& w) { f.dieScore = whole(v, w, 0, static_cast<int>(kMaxFigure)); });
        figure(row, at, "attackSFX", isClass, [&](const Json& v, const std::string& w) { f.attackSFX = text(v, w); });
        figure(row, at, "startSFX", isClass, [&](const Json& v, const std::string& w) { f.startSFX = text(v, w); });
    }

    void zombieFigures(const Json& row, const std::string& at, ZombieFigures& f, bool isClass) {
        object(row, at);
        // Tested before the key list so that the message says where hit points belong; only()
        // would just call hp an unknown field.
        if (!isClass && row.contains("hp"))
            fail(at + ".hp", "a zombie kind's hit points are its template's (set \"hp\" in its scene part)");
        if (isClass)
            only(row, at, {"speed", "detectDis", "damage", "hp", "dieCoin", "dieRage", "dieScore", "attackSFX", "startSFX"});
        else
            only(row, at, {"speed", "detectDis", "damage", "dieCoin", "dieRage", "dieScore", "attackSFX", "startSFX"});
        const int maxWhole = static_cast<int>(kMaxFigure);
        figure(row, at, "speed", isClass, [&](const Json& v, const std::string& w) { f.speed = number(v, w, -kMaxSpeed, kMaxSpeed); });
        figure(row, at, "detectDis", isClass, [&](const Json& v, const std::string& w) { f.detectDis = number(v, w, 0, kMaxDistance); });
        figure(row, at, "damage", isClass, [&](const Json& v, const std::string& w) { f.damage = number(v, w, 0, kMaxFigure); });
        if (isClass) figure(row, at, "hp", true, [&](const Json& v, const std::string& w) { f.hp = number(v, w, 1, kMaxFigure); });
        figure(row, at, "dieCoin", isClass, [&](const Json& v, const std::string& w) { f.dieCoin = whole(v, w, 0, maxWhole); });
        figure(row, at, "dieRage", isClass, [&](const Json& v, const std::string& w) { f.dieRage = whole(v, w, 0, maxWhole); });
        figure(row, at, "dieScore", isClass, [&](const Json& v, const std::string& w) { f.dieScore = whole(v, w, 0, maxWhole); });
        figure(row, at, "attackSFX", isClass, [&](const Json& v, const std::string& w) { f.attackSFX = text(v, w); });
        figure(row, at, "startSFX", isClass, [&](const Json& v, const std::string& w) { f.startSFX = text(v, w); });
    }

    void hire(const Json& row, const std::string& at, HireFigures& h) const {
        object(row, at);
        only(row, at, {"icon", "heroType", "cost", "coolDown", "unlockLevel", "score"});
        h.icon = name(member(row, at, "icon"), at + ".icon");
        // Starting at 1 keeps 0, the field's default, from ever matching a row in heroByType.
        h.heroType = whole(member(row, at, "heroType"), at + ".heroType", 1, 999);
        h.cost = whole(member(row, at, "cost"), at + ".cost", 0, static_cast<int>(kMaxFigure));
        // Above 0, or the mask would never drain; 1 is ready again at the next step.
        h.coolDown = number(member(row, at, "coolDown"), at + ".coolDown", 1e-6, 1);
        const Json& unlock = member(row, at, "unlockLevel");
        // kAlways is -1000, below the 0 to 5 a number may have, so no number in the file can be
        // mistaken for it. Another string, say "never", falls through to whole() and is refused
        // there.
        h.unlockLevel = unlock.is_string() && unlock.get<std::string>() == "always"
                            ? HireFigures::kAlways
                            : whole(unlock, at + ".unlockLevel", 0, kLastCampaignLevel);
        h.score = whole(member(row, at, "score"), at + ".score", 0, static_cast<int>(kMaxFigure));
    }

    std::string file_;
};

// Opens nothing: fileName just labels the errors and the table.
std::shared_ptr<const UnitTable> UnitTable::parse(const std::string& text, const std::string& fileName) {
    return UnitTableReader(fileName).read(text);
}

std::shared_ptr<const UnitTable> UnitTable::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UnitTableError(path + ": cannot be read");
    std::stringstream ss;
    // An empty file leaves ss empty, and parse then reports that it does not parse.
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

// The reference points into the table's own vector, so it is good only while the caller keeps the
// table alive. The same holds for the other lookups.
const HeroKind& UnitTable::hero(std::string_view kind) const {
    for (const HeroKind& k : heroes_)
        if (k.kind == kind) return k;
    throw UnitTableError(fileName_ + ": heroes." + std::string(kind) + ": missing");
}

const ZombieKind& UnitTable::zombie(std::string_view kind) const {
    for (const ZombieKind& k : zombies_)
        if (k.kind == kind) return k;
    throw UnitTableError(fileName_ + ": zombies." + std::string(kind) + ": missing");
}

// Unlike hero(), finding none is an ordinary answer here and in the two lookups below, so callers
// must test for null.
const HeroKind* UnitTable::heroBySpawnName(std::string_view name) const {
    for (const HeroKind& k : heroes_)
        if (k.spawnName == name) return &k;
    return nullptr;
}

const HeroKind* UnitTable::heroByIcon(std::string_view icon) const {
    for (const HeroKind& k : heroes_)
        if (k.hire.icon == icon) return &k;
    return nullptr;
}

const HeroKind* UnitTable::heroByType(int heroType) const {
    for (const HeroKind& k : heroes_)
        if (k.hire.heroType == heroType) return &k;
    return nullptr;
}

}  // namespace combat
