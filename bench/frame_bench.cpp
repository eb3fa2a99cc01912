// Cost of one engine frame for 1,000 objects with a few components each, and the heap allocations
// of a steady-state frame (the target is none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        GetTransform().SetLocalRotation(engine::math::Euler(0, angle, 0));
    }
};

struct Counter : engine::Component {
    int frames = 0;
    void Update() override { frames++; }
    void FixedUpdate() override { frames++; }
};

void BM_Frame1000Objects(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 1000; i++) {
        engine::GameObject* o = engine::GameObject::Create("obj");
        o->AddComponent<Spinner>();
        o->AddComponent<Counter>();
        o->AddComponent<Counter>();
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
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
