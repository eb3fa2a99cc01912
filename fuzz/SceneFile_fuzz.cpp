// Scene files: read, checked, built and played for a frame, or refused with an error line.
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::FuzzInput::Write("Fuzz.scene.json", data, size);
    engine::Resources::ClearCache();
    engine::Engine engine;
    if (engine::SceneFiles::Load(file)) engine.Tick(0.02f);
    return 0;
}
