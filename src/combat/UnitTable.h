#pragma once
// The figures of every hero and zombie kind, read once per run from assets/data/units.json and
// handed to the unit behaviours, the hire icons, the battle controller and the gate's bar when
// they are registered. Every figure of a kind stands in this file and nowhere else, except a
// zombie's hit points: those are its template's (the scene part), since a clone starts with its
// template's value.
//
// The file: {"heroClass": ROW, "zombieClass": ROW, "heroes": {KIND: ROW, ...}, "zombies": {...}}.
// The class rows are the values a unit has before its kind is set (the gate, which skips its
// kind's set-up, keeps them); a kind's row names only the figures its kind changes, the rest keep
// the class row's. KIND is the behaviour class the scenes name ("BladeMan", "Gaint", ...). Keys
// starting with "_" are comments.
//
// Units: speeds in world units per physics step (positive walks right), distances in world units,
// hit points and damage whole or fractional hit points, cool-downs as the fill fraction of the
// icon's mask drained per physics step (so they follow the game speed).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace combat {

// A table that cannot be used: what() is one line naming the file, the row and the field.
struct UnitTableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What every hero has, set by its kind at start before the upgrade levels apply.
struct HeroFigures {
    float speed = 0;
    float detectDis = 0;
    float damage = 0;
    float hp = 0;
    int dieScore = 0;
    std::string attackSFX;
    std::string startSFX;
};

// What a zombie has, set by its kind at start; its hit points are its template's.
struct ZombieFigures {
    float speed = 0;
    float detectDis = 0;
    float damage = 0;
    float hp = 0;  // the class row's only: what a clone has when its template sets no hit points
    int dieCoin = 0;
    int dieRage = 0;
    int dieScore = 0;
    std::string attackSFX;
    std::string startSFX;
};

// The hire icon of a hero kind and what a hire costs and earns.
struct HireFigures {
    static constexpr int kAlways = -1000;  // unlockLevel of an icon offered at every level code

    std::string icon;      // the icon's object name ("h1")
    int heroType = 0;      // the number the battle controller hires it by (1..)
    int cost = 0;          // coins taken per hire
    float coolDown = 0;    // fill fraction of the icon's mask drained per physics step
    int unlockLevel = kAlways;  // lowest campaign level code that offers the icon
    int score = 0;         // unitScore per hire
};

struct HeroKind {
    std::string kind;          // the behaviour class ("BladeMan")
    std::string templateName;  // the scene object cloned to hire one ("blademan")
    std::string spawnName;     // the clone's name, by which the game knows the kind ("new_blademan")
    int upgradeRow = 0;        // the game record's upgrade row (hero index 0..4)
    float gateDamage = 0;      // taken off the gate bar's count when one leaves the field past the base
    HeroFigures figures;
    HireFigures hire;
};

struct ZombieKind {
    std::string kind;  // the behaviour class ("zombieLv1")
    ZombieFigures figures;
};

class UnitTable {
public:
    // Reads and checks the file; throws UnitTableError naming `path`.
    static std::shared_ptr<const UnitTable> load(const std::string& path);
    // Checks `text` as the file `fileName`; throws UnitTableError naming `fileName`.
    static std::shared_ptr<const UnitTable> parse(const std::string& text, const std::string& fileName);

    const HeroFigures& heroClass() const { return heroClass_; }
    const ZombieFigures& zombieClass() const { return zombieClass_; }
    const std::vector<HeroKind>& heroes() const { return heroes_; }
    const std::vector<ZombieKind>& zombies() const { return zombies_; }

    // The row of that behaviour class; throws UnitTableError when the file has none (a kind the
    // game registers must have its row).
    const HeroKind& hero(std::string_view kind) const;
    const ZombieKind& zombie(std::string_view kind) const;

    // The hero kind whose clones bear that object name, whose icon has that name, or that is hired
    // by that number; null for none.
    const HeroKind* heroBySpawnName(std::string_view name) const;
    const HeroKind* heroByIcon(std::string_view icon) const;
    const HeroKind* heroByType(int heroType) const;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    HeroFigures heroClass_;
    ZombieFigures zombieClass_;
    std::vector<HeroKind> heroes_;
    std::vector<ZombieKind> zombies_;

    friend class UnitTableReader;
};

}  // namespace combat
