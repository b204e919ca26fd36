/*
 * Holds one shake as an amount, a duration, a delay and an elapsed time. advance() adds to the
 * elapsed time and recomputes the offset as amount times a falling envelope times a sine; at the
 * end stop() clears everything.
 */
#include "engine/CameraShake.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CameraShake::start(float amountX, double seconds, double delaySeconds) {
    stop();
    // A refused shake has still ended the one in progress. The negated test also refuses NaN.
    if (!(seconds > 0) || amountX == 0) return;
    amount_ = amountX;
    duration_ = seconds;
    delay_ = std::max(0.0, delaySeconds);
}

void CameraShake::stop() {
    amount_ = 0;
    duration_ = delay_ = elapsed_ = 0;
    offset_ = 0;
}

float CameraShake::easeInOutQuint(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u * u * u / 2.0f;
}

void CameraShake::advance(double seconds) {
    if (!active() || !(seconds > 0)) return;
    elapsed_ += seconds;
    const double t = elapsed_ - delay_;
    if (t <= 0) return;  // still waiting for the delay
    if (t >= duration_) {
        stop();  // the camera is back where it was
        return;
    }
    // Halfway through, the envelope is 0.5; a quarter in, it is still 1 - 16/1024, about 0.98.
    const float envelope = 1.0f - easeInOutQuint(static_cast<float>(t / duration_));
    // Measured from the end of the delay, so the sine starts at 0 and the view does not jump.
    const double phase = 2.0 * 3.14159265358979 * kSwingsPerSecond * t;
    offset_ = amount_ * envelope * static_cast<float>(std::sin(phase));
}

}  // namespace eng
