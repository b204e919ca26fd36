// A replay file as `--replay FILE` reads it: the input's bytes are the file. It is read and
// checked (ReplayFile::read); one that passes gets its recorded settings put in the store, then
// plays as the headless replay does: the recorded state put in place, the scene loaded, the frames
// run with their input and the hashes compared, for at most kMostFrames frames (a small file can
// stand for days of game time). A ReplayError (the one line of status 2) and a replay that differs
// (status 3) are passes.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "lib/ReplayFile.h"
#include "lib/ReplayPlayer.h"
#include "core/GameSession.h"
#include "engine/World.h"
#include "platform/Platform.h"

namespace {

constexpr int kMostFrames = 3000;

// The game, and the file each input is written to.
struct Rig {
    fuzz::HeadlessGame game{"replay"};
    std::string file = game.dir + "/fuzzed.rec";
};

Rig& rig() {
    static Rig r;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Rig& r = rig();
    {
        std::ofstream f(r.file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<app::ReplayPlayer> player;
    try {
        app::ReplayFile file = app::ReplayFile::read(r.file);
        core::GameSession& session = core::GameSession::of(r.game.app->world());
        app::ReplayPlayer::prepareStore(file, session.platform().store);
        player = std::make_unique<app::ReplayPlayer>(std::move(file), r.game.app->world(), session, r.game.app->ui());
        player->begin();
    } catch (const app::ReplayError&) {
        return 0;
    }
    for (int i = 0; i < kMostFrames && player->next(); ++i) {}
    return 0;
}
