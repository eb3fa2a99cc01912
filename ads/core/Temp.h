#pragma once

#include "engine/core/RunStatic.h"

namespace VeltoAdScripts {

// Shared flags of the ad framework's static utilities.
class Temp {
public:
    // Gates the logs of the static delayed-call utilities and the consent handler; the ads manager
    // sets it from the platform's debug-build flag when it is created.
    static inline engine::RunStatic<bool> IsDebugBuild{false};

    // The build index of the active scene; -1 before a scene has loaded.
    static int CurrentSceneBuildIndex();
};

}  // namespace VeltoAdScripts
