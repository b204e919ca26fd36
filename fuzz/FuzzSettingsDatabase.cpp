// The store's database files made of the input bytes, opened the way the game opens them at
// start-up: the settings store ("settings.db") and the score reports ("scores.db") in the data
// folder. The game catches nothing around either: a damaged file must be set aside or reported in
// one line, so any exception, crash or sanitizer report is a finding. After reading the progress
// keys, a few values are written and flushed; a flush that reports success must reach the next
// store opened on the same file (checked here: a lost value aborts).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/Log.h"
#include "platform/ScoreDatabase.h"
#include "platform/SqliteSettingsStore.h"

namespace fs = std::filesystem;

namespace {

// The keys the game reads at start-up, as ints and as strings.
constexpr const char* kKeys[] = {"cystalnum", "nSuperBox", "levelPassed", "sound", "sfx", "isAds",
                                 "hero0state", "hero1state", "hero2state", "hero3state", "hero4state",
                                 "musicVolume", "key.hire1", "window.x"};

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// In memory where the machine has a tmpfs (/dev/shm): SQLite syncs every flush, which on a disk
// would leave the target a few runs a second.
const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("gb-fuzz-db-" + std::to_string(::getpid()));
    }();
    return dir;
}

void freshFolder() {
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return -1;
    freshFolder();
    const std::string settings = (folder() / "settings.db").string();
    const std::string scores = (folder() / "scores.db").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(settings, std::ios::binary) << bytes;
    std::ofstream(scores, std::ios::binary) << bytes;

    eng::Log log;
    log.setEcho(false);
    bool kept = false;
    {
        plat::SqliteSettingsStore store(settings, log);
        long long sum = 0;
        for (const char* key : kKeys) {
            sum += store.getInt(key, 0);
            sum += static_cast<long long>(store.getString(key, "").size());
        }
        (void)sum;
        (void)store.takeNotice();
        store.setInt("cystalnum", 2147483647);
        store.setString("hero0state", "6_6_6");
        store.deleteKey("levelPassed");
        kept = store.persistent() && store.flush();
    }
    if (kept) {
        plat::SqliteSettingsStore again(settings, log);
        require(again.getInt("cystalnum") == 2147483647, "a flushed int was lost");
        require(again.getString("hero0state") == "6_6_6", "a flushed string was lost");
        require(!again.hasKey("levelPassed"), "a flushed delete was lost");
        require(!again.takeNotice(), "a file the store wrote was not readable");
    }
    {
        plat::ScoreDatabase db(scores, log);
        (void)db.best("board", 10);
        (void)db.latest("board");
        if (db.add("board", -5, 1700000000)) require(db.latest("board").has_value(), "a written report was lost");
        (void)db.best("board", 3);
    }
    return 0;
}
