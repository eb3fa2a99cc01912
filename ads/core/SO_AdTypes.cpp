/*
 * Serves a stand-alone set of ad types, loaded by resource name on first use, and supplies a
 * default set under that same name.
 */
#include "ads/core/SO_AdTypes.h"

#include <memory>

#include "ads/core/AdResources.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_AdTypes::SO_AdTypes() { SetName("SO_AdTypes"); }

SO_AdTypes* SO_AdTypes::Instance() {
    // A load that finds nothing leaves the cache empty, so the next call tries again.
    if (!instance->Get()) instance = AdResources::Load<SO_AdTypes>(ResourceName);
    return instance->Get();
}

namespace {
const bool registered = [] {
    engine::RegisterAsset<SO_AdTypes>("VeltoAdScripts.SO_AdTypes").Field("SoAdTypes", &SO_AdTypes::SoAdTypes);
    return true;
}();

const bool defaults = AdResources::AddDefault(SO_AdTypes::ResourceName, [] {
    auto set = std::make_shared<SO_AdTypes>();
    set->SoAdTypes = ClsSoAdTypes::FromResources();
    return set;
});
}  // namespace

}  // namespace VeltoAdScripts
