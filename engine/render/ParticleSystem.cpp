/*
 * Simulates small particles on the CPU and keeps them in one vector that a renderer can read. Each
 * frame Update picks the scaled or unscaled time step and hands it to Advance, which emits what
 * has fallen due and then ages, moves and compacts the living ones. Play, Advance and outside
 * callers all create particles through Emit, which enforces the capacity. Awake must come first,
 * because it seeds the random sequence and reserves the storage.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Register.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr int kMostParticles = 1000;

const bool registered = [] {
    RegisterComponent<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .Field("speed", &ParticleSystem::speed)
        .Field("speedSpread", &ParticleSystem::speedSpread)
        .Field("spread", &ParticleSystem::spread)
        .Field("emitSize", &ParticleSystem::emitSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("spinSpeed", &ParticleSystem::spinSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("additive", &ParticleSystem::additive)
        .Field("unscaledTime", &ParticleSystem::unscaledTime)
        .Field("texture", &ParticleSystem::texture)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Emit", &ParticleSystem::Emit);
    return true;
}();

// Shared by the systems and stepped at each Awake, so two systems with equal settings still
// scatter differently.
uint32_t nextSeed = 0x9e3779b9u;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Clamping before the cast matters: a negative maxParticles becomes 0 instead of wrapping to a
// huge size_t.
size_t ParticleSystem::Capacity() const { return static_cast<size_t>(std::clamp(maxParticles, 0, kMostParticles)); }

void ParticleSystem::Awake() {
    onCanvas_ = GetComponent<RectTransform>() != nullptr;
    particles_.reserve(Capacity());
    seed_ = nextSeed;
    nextSeed = nextSeed * 1664525u + 1013904223u;
}

void ParticleSystem::OnEnable() {
    // Looked up again before Play, since the burst emitted there already depends on which space
    // the particles live in.
    onCanvas_ = GetComponent<RectTransform>() != nullptr;
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

float ParticleSystem::Random() {
    // xorshift32: cheap, and each system its own sequence.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::Direction() {
    // Evenly over the cap of the cone about +Y, then turned to the object's axes.
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Equal steps of height on a sphere cover equal areas, so a uniform height gives an even
    // spread. With spread 0 it is 1 (straight up); with 90 it runs from 1 down to 0.
    const float z = 1 - Random() * (1 - cosMax);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const float a = Random() * 6.2831853f;
    const Vector3 local{r * std::cos(a), z, r * std::sin(a)};
    return onCanvas_ ? local : GetTransform().Rotation() * local;
}

// Restarts the clock and the owed fraction, but particles already alive stay and count against the
// capacity.
void ParticleSystem::Play() {
    playing_ = true;
    playedFor_ = 0;
    owed_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// A zero or negative count adds nothing, and whatever exceeds the capacity is dropped, not queued
// for later.
void ParticleSystem::Emit(int count) {
    // Grown once (here or at Awake) to the most it may hold; never again while it runs.
    if (particles_.capacity() < Capacity()) particles_.reserve(Capacity());
    const Transform& t = GetTransform();
    const Vector3 origin = onCanvas_ ? Vector3(0, 0, 0) : t.Position();
    const Vector3 scale = onCanvas_ ? Vector3(1, 1, 1) : t.LossyScale();
    for (int i = 0; i < count && particles_.size() < Capacity(); i++) {
        Particle p;
        Vector3 offset{(Random() - 0.5f) * emitSize.x, (Random() - 0.5f) * emitSize.y, (Random() - 0.5f) * emitSize.z};
        offset *= scale;
        p.position = origin + (onCanvas_ ? offset : t.Rotation() * offset);
        p.velocity = Direction() * (speed * (1 + speedSpread * (2 * Random() - 1)));
        // The floor keeps the division by lifetime in Advance defined, even for a lifetime of 0.
        p.lifetime = std::max(0.01f, lifetime * (1 + lifetimeSpread * (2 * Random() - 1)));
        p.spin = Random() * 360;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        // Fractions carry over between frames: at rate 20 and dt 0.016 each frame owes 0.32, so
        // the fourth reaches 1.28, emits one and keeps 0.28.
        owed_ += rate * dt;
        const int due = static_cast<int>(owed_);
        owed_ -= static_cast<float>(due);
        Emit(due);
        playedFor_ += dt;
        if (!looping && playedFor_ >= duration) playing_ = false;
    }
    // With drag 2 and dt 0.1, 0.8 of the velocity is left. The floor at 0 makes a long frame stop
    // a particle instead of reversing it.
    const float slow = std::max(0.0f, 1 - drag * dt);
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); i++) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * slow;
        p.position += p.velocity * dt;
        p.spin += spinSpeed * dt;
        const float t = p.age / p.lifetime;
        p.size = startSize + (endSize - startSize) * t;
        p.color = Mix(startColor, endColor, t);
        // Survivors slide down over the expired ones in their old order; kept never passes i, so
        // no unread particle is overwritten.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

}  // namespace engine
