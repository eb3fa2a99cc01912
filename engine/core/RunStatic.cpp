#include "engine/core/RunStatic.h"

#include "engine/core/Engine.h"

namespace engine {

// The engine's lifetime is the run's.
uint64_t CurrentRunId() { return Engine::HasCurrent() ? Engine::Current().RunId() : 0; }

}  // namespace engine
