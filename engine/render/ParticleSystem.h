#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// One speck of a ParticleSystem: where it is, how it moves, and how it looks this frame.
struct Particle {
    Vector3 position{0, 0, 0};  // world metres, or canvas pixels from the rect's centre
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;  // across, in metres (pixels on a canvas)
    float spin = 0;     // degrees, turning at spinSpeed
    Color color{1, 1, 1, 1};
};

// Small specks thrown out of the object: fire and sparks that glow (additive), dust and coins
// that do not. Each starts in the box `emitSize` (the object's own axes) and flies along the
// object's up turned by up to `spread` degrees at `speed` (± `speedSpread`), pulled by `gravity`
// (world, per second squared) and slowed by `drag`; over its `lifetime` (± `lifetimeSpread`, a
// share) its size goes from startSize to endSize and its colour from startColor to endColor.
//
// Playing, it emits `rate` a second, `burst` at once when it starts, and stops by itself after
// `duration` seconds unless it loops. `playOnAwake` starts it whenever it is enabled. On an object
// with a RectTransform it lives on the canvas: pixels from the rect's centre, drawn in the
// interface with the picture `texture` ("Coin"); `unscaledTime` keeps it moving while the game is
// paused. It never holds more than maxParticles (at most 1000), allocated when it awakes, so
// that a running system does not allocate. The animation-event operations Play, Stop and Emit
// (count) reach it. Main thread only.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 1;
    float rate = 20;
    int burst = 0;
    int maxParticles = 64;
    float lifetime = 1;
    float lifetimeSpread = 0.3f;
    float speed = 1;
    float speedSpread = 0.3f;
    float spread = 20;
    Vector3 emitSize{0, 0, 0};
    Vector3 gravity{0, 0, 0};
    float drag = 0;
    float startSize = 0.2f;
    float endSize = 0.05f;
    float spinSpeed = 0;
    Color startColor{1, 0.8f, 0.3f, 1};
    Color endColor{1, 0.2f, 0, 0};
    bool additive = true;
    bool unscaledTime = false;
    std::string texture;

    void Play();
    void Stop();  // no more new ones; those alive live out their time
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool OnCanvas() const { return onCanvas_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Moves the system on by dt seconds: emits what is due, ages, moves and drops particles.
    // Called once a frame by the engine (Update).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float Random();  // 0..1
    Vector3 Direction();
    size_t Capacity() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool onCanvas_ = false;
    float playedFor_ = 0;
    float owed_ = 0;  // emissions due but not yet whole
    uint32_t seed_ = 0;
};

}  // namespace engine
