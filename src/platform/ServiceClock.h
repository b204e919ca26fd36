#pragma once
// The real time of the frames, for the local services that answer "later" (a load that takes a
// moment): each frame, after the game's own updates, every ticker is given the frame's real seconds.
// Whatever a ticker then delivers reaches the game on the main thread, inside that frame.
#include <functional>
#include <vector>

#include "engine/World.h"

namespace plat {

class ServiceClock : public eng::WorldSystem {
public:
    using Ticker = std::function<void(double realSeconds)>;

    // Tickers run in the order they were added, for the rest of the run.
    void add(Ticker ticker) { tickers_.push_back(std::move(ticker)); }

    eng::FramePhaseSet phases() const override { return {eng::FramePhase::services}; }
    void lateUpdate(eng::World& world, double frameSeconds) override;

private:
    std::vector<Ticker> tickers_;
};

}  // namespace plat
