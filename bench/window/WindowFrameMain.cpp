// gb_window_frame: the crowded field of the real battle scene (bench/RealCrowdedField.h) drawn in a
// window, vsync off. After the warm-up (200 frames of one physics step each: the crowds have met)
// it times `--frames` frames, each one whole frame of the game (one physics step, the frame's
// update, drawing every sprite and the UI, present), and reads the process's peak memory. Then it
// records the draw calls of the next `--record` frames and the pixels of their textures into
// `--draws` for gb_bare_replay. Prints one JSON line.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "../RealCrowdedField.h"
#include "Args.h"
#include "DrawRecorder.h"
#include "FrameTimes.h"
#include "PeakMemory.h"
#include "engine/WindowBackend.h"
#include "engine/World.h"

namespace {

constexpr int kWarmUpFrames = 200;  // 4 s of game time, as the headless field bench

int run(int argc, char** argv) {
    const bench::Args args(argc, argv, {"--frames", "--record", "--draws"});
    const int frames = args.count("--frames", 500, 1, 1000000);
    const int record = args.count("--record", 100, 1, 10000);
    const std::string draws = args.text("--draws");
    if (draws.empty()) throw std::runtime_error("--draws FILE is needed (where the recorded draws go)");

    // Vsync off: the frame is timed, not paced.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    bench::RealCrowdedField field(bench::RealFieldSize{}, true);
    eng::WindowBackend& window = *field.window();
    for (int i = 0; i < kWarmUpFrames; ++i) field.step();

    eng::World& world = field.world();
    bench::FrameTimes times;
    const long long stepsBefore = world.stepCount();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        field.step();
        times.add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (world.stepCount() - stepsBefore != frames) throw std::runtime_error("a frame did not run exactly one step");
    const long peak = bench::peakResidentKib();
    const long driverMapped = bench::driverMappedKib();
    const std::size_t objects = field.objectCount();

    bench::DrawRecorder recorder;
    recorder.start(record);
    while (recorder.recording()) field.step();
    const bench::DrawList list = recorder.take();
    list.write(draws);

    std::printf(
        "{\"renderer\":\"%s\",\"vsync\":%s,\"width\":%d,\"height\":%d,\"frames\":%zu,\"median_us\":%.1f,"
        "\"p10_us\":%.1f,\"p90_us\":%.1f,\"vmhwm_kib\":%ld,\"driver_mapped_kib\":%ld,\"objects\":%zu,\"zombies\":%d,\"heroes\":%d,"
        "\"recorded_frames\":%zu,\"draws_per_frame\":%.1f,\"textures\":%zu,\"texture_bytes\":%zu}\n",
        window.rendererName().c_str(), window.vsync() ? "true" : "false", window.width(), window.height(), times.count(),
        times.quantile(0.5), times.quantile(0.1), times.quantile(0.9), peak, driverMapped, objects, field.zombiesOnField(),
        field.heroesOnField(), list.frames.size(),
        static_cast<double>(list.drawCount()) / static_cast<double>(list.frames.size()), list.textures.size(),
        list.texturePixelBytes());
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return bench::runMain("gb_window_frame", run, argc, argv); }
