/*
 * Hands each frame's time to the tickers, in stored order.
 */
#include "platform/ServiceClock.h"

namespace plat {

void ServiceClock::lateUpdate(eng::World&, double frameSeconds) {
    for (const Ticker& t : tickers_) t(frameSeconds);
}

}  // namespace plat
