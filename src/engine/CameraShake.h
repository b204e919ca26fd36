#pragma once
// A camera shake: a tween of the camera's x offset that swings back and forth by up to `amountX`
// world units under an ease-in-out quintic envelope, so it starts at full swing and settles to 0
// exactly at the end. It knows nothing of the clock: its owner advances it by game seconds.
namespace eng {

class CameraShake {
public:
    // Swings per second of the shake; high enough to read as a jolt, low enough not to flicker.
    static constexpr float kSwingsPerSecond = 12.0f;

    // Starts a shake after `delaySeconds`; replaces one in progress. A shake of no length or no
    // amount does nothing.
    void start(float amountX, double seconds, double delaySeconds = 0);
    void stop();
    // Moves the tween on by `seconds` of game time (0 holds it where it is).
    void advance(double seconds);

    bool active() const { return duration_ > 0 && elapsed_ < delay_ + duration_; }
    // The x offset to add to the camera's position, within [-amountX, amountX]; 0 when idle.
    float offsetX() const { return offset_; }

    // 0..1 -> 0..1, slow at both ends.
    static float easeInOutQuint(float t);

private:
    float amount_ = 0;
    double duration_ = 0;
    double delay_ = 0;
    double elapsed_ = 0;
    float offset_ = 0;
};

}  // namespace eng
