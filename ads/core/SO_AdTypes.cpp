#include "ads/core/SO_AdTypes.h"

#include "engine/data/Register.h"
#include "engine/data/Resources.h"

namespace VeltoAdScripts {

SO_AdTypes::SO_AdTypes() { SetName("SO_AdTypes"); }

SO_AdTypes* SO_AdTypes::Instance() {
    if (!instance->Get()) instance = engine::Resources::Load<SO_AdTypes>(ResourceName);
    return instance->Get();
}

namespace {
const bool registered = [] {
    engine::RegisterAsset<SO_AdTypes>("VeltoAdScripts.SO_AdTypes").Field("SoAdTypes", &SO_AdTypes::SoAdTypes);
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
