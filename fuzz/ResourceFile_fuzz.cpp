// Asset and template files: the input is read as both; a template that loads is instantiated.
#include "engine/core/Engine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Resources.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput::Write("Fuzz.asset.json", data, size);
    fuzz::FuzzInput::Write("Fuzz.template.json", data, size);
    engine::Resources::ClearCache();
    engine::Engine engine;
    engine::Resources::LoadAsset("Fuzz");
    if (auto t = engine::Resources::LoadTemplate("Fuzz"); t && !t->IsEmpty()) engine::Resources::Instantiate(*t);
    return 0;
}
