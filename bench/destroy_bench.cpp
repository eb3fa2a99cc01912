// Cost of destroying a scene's objects, as a scene change or the engine's end does: every root
// with its children, each object with a transform, a mesh and a box collider.
//
// BM_DestroyObjects/N: N bare objects (a transform each) in groups of ten (a root and nine
// children), destroyed root by root: the engine's own cost. The target: 200,000 objects in under
// 0.2 s, growing in proportion to N.
// BM_DestroyDrawnSolids/N: the same with a mesh, a renderer and a box collider on each object (and
// so a physics body each), as a level's props stand.
// BM_DestroyMovingSolids/N: the same with a Rigidbody on each object as well (moving bodies, which
// Bullet keeps in a list of their own).
//
// blocks/object: the heap blocks each object holds as the scene stands (made while it was built
// and at its first step), every one of them freed again by the destruction. The time includes the
// engine's own end: freeing the first large block after millions of small ones has the allocator
// merge them all, and that cost belongs to the destruction wherever it falls.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

void DestroyObjects(benchmark::State& state, bool components, bool dynamic = false) {
    const int count = static_cast<int>(state.range(0));
    long long blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine engine;
        const long long before = benchsupport::allocations.load();
        std::vector<engine::GameObject*> roots;
        for (int i = 0; i < count; i += 10) {
            engine::GameObject* root = engine::GameObject::Create("group");
            roots.push_back(root);
            for (int j = 0; j < 10 && i + j < count; j++) {
                engine::GameObject* o = j == 0 ? root : engine::GameObject::Create("part", root);
                // Apart from one another: a grid of groups, each a column.
                const int group = i / 10;
                o->GetTransform().SetLocalPosition(j == 0 ? engine::Vector3{2.0f * static_cast<float>(group % 500), 0,
                                                                            2.0f * static_cast<float>(group / 500)}
                                                          : engine::Vector3{0, 2.0f * static_cast<float>(j), 0});
                if (!components) continue;
                o->AddComponent<engine::MeshFilter>();
                o->AddComponent<engine::MeshRenderer>();
                o->AddComponent<engine::BoxCollider>();
                if (dynamic) o->AddComponent<engine::Rigidbody>();
            }
        }
        engine.Step(1);  // awake, started, bodies made: as a scene stands when it is left
        blocks = benchsupport::allocations.load() - before;
        state.ResumeTiming();
        for (engine::GameObject* root : roots) engine::GameObject::DestroyImmediate(root);
        engine.Step(1);  // the destroyed objects' memory goes
        benchmark::DoNotOptimize(engine.Objects().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["blocks/object"] = static_cast<double>(blocks) / count;
}

void BM_DestroyObjects(benchmark::State& state) { DestroyObjects(state, false); }
void BM_DestroyDrawnSolids(benchmark::State& state) { DestroyObjects(state, true); }
void BM_DestroyMovingSolids(benchmark::State& state) { DestroyObjects(state, true, true); }
BENCHMARK(BM_DestroyObjects)->Arg(20000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DestroyDrawnSolids)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DestroyMovingSolids)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
