#include "engine/core/RunStatic.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Created in each engine on first use; the engine's lifetime is the run's.
class RunScope : public EngineSystem {
public:
    RunScope() : id_(++lastId_) {}
    uint64_t Id() const { return id_; }

private:
    static inline uint64_t lastId_ = 0;
    uint64_t id_;
};
}  // namespace

uint64_t CurrentRunId() {
    if (!Engine::HasCurrent()) return 0;
    return Engine::Current().GetSystem<RunScope>().Id();
}

}  // namespace engine
