/*
 * Looks names up across process-wide default factories and the run's own tables of provided
 * factories and objects already made. A lookup tries the run's loaded objects first and goes
 * through the sources only on a miss, storing what it gets. Providing a factory evicts the loaded
 * object, so the next lookup builds afresh.
 */
#include "ads/core/AdResources.h"

#include <map>
#include <utility>

#include "engine/core/RunStatic.h"
#include "engine/data/Resources.h"

namespace VeltoAdScripts {

namespace {
// A function-local static is constructed on first use, so defaults registered during static
// initialisation find the map ready in whatever order source files initialise.
std::map<std::string, AdResources::Factory>& Defaults() {
    static std::map<std::string, AdResources::Factory> defaults;
    return defaults;
}

struct RunResources {
    // A name provided with a null factory is missing for the run, whatever its default.
    std::map<std::string, AdResources::Factory> provided;
    std::map<std::string, std::shared_ptr<engine::Object>> loaded;
};
engine::RunStatic<RunResources> run;
}  // namespace

bool AdResources::AddDefault(const std::string& name, Factory factory) {
    Defaults()[name] = std::move(factory);
    return true;
}

void AdResources::Provide(const std::string& name, Factory factory) {
    run->loaded.erase(name);
    run->provided[name] = std::move(factory);
}

std::shared_ptr<engine::Object> AdResources::LoadObject(const std::string& name) {
    RunResources& resources = run.Value();
    if (auto it = resources.loaded.find(name); it != resources.loaded.end()) return it->second;
    const Factory* factory = nullptr;
    if (auto it = resources.provided.find(name); it != resources.provided.end()) factory = &it->second;
    std::shared_ptr<engine::Object> made;
    if (factory) {
        if (*factory) made = (*factory)();
    } else if (!(made = engine::Resources::LoadAsset(name))) {
        // Not among the product's asset files either.
        if (auto d = Defaults().find(name); d != Defaults().end() && d->second) made = d->second();
    }
    // A miss is not stored, so the next lookup of the name tries the sources again.
    if (made) resources.loaded[name] = made;
    return made;
}

}  // namespace VeltoAdScripts
