// Cost of one engine frame for many objects with three components each, and the heap allocations
// of a steady-state frame (the target is none).
//
// BM_Frame1000Objects: 1,000 objects whose three components all have Update (two also FixedUpdate).
// BM_FrameAllMoments/N and BM_FrameTypical/N: how the cost grows from 100 to 100,000 objects, for
// that same mix and for a typical one, where only one component in three runs each frame (the
// others react to contacts or only hold state, as colliders, renderers and triggers do).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// Turns its object about the vertical, 1.5 degrees a frame; its angle stays within one turn (as
// a game's would: an angle summed without end loses its fraction and slows its sine and cosine).
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        if (angle >= 360) angle -= 360;
        GetTransform().SetLocalRotation(engine::math::Euler(0, angle, 0));
    }
};

struct Counter : engine::Component {
    int frames = 0;
    void Update() override { frames++; }
    void FixedUpdate() override { frames++; }
};

// Reacts to contacts only.
struct Sensor : engine::Component {
    int hits = 0;
    void OnTriggerEnter(engine::Collider&) override { hits++; }
};

// State only, set up once.
struct Marker : engine::Component {
    int value = 0;
    void Start() override { value = 1; }
};

enum class Mix { AllMoments, Typical };

void RunFrames(benchmark::State& state, int objects, Mix mix) {
    engine::Engine engine;
    for (int i = 0; i < objects; i++) {
        engine::GameObject* o = engine::GameObject::Create("obj");
        o->AddComponent<Spinner>();
        if (mix == Mix::AllMoments) {
            o->AddComponent<Counter>();
            o->AddComponent<Counter>();
        } else {
            o->AddComponent<Sensor>();
            o->AddComponent<Marker>();
        }
    }
    engine.Step(10);  // past Start and the first-use growth of the engine's lists
    long long before = benchsupport::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Tick(0.02f);
        frames++;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::allocations.load() - before) / static_cast<double>(frames);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(frames) * objects * 3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Frame1000Objects(benchmark::State& state) { RunFrames(state, 1000, Mix::AllMoments); }
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_FrameAllMoments(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), Mix::AllMoments);
}
BENCHMARK(BM_FrameAllMoments)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

void BM_FrameTypical(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)), Mix::Typical);
}
BENCHMARK(BM_FrameTypical)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond);

// What a frame costs the engine itself: its systems, clocks and lists with no object at all.
void BM_FrameEmpty(benchmark::State& state) { RunFrames(state, 0, Mix::Typical); }
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kNanosecond);
}  // namespace
