/*
 * Reads the active scene's build index afresh on each call.
 */
#include "ads/core/Temp.h"

#include "engine/core/SceneManager.h"

namespace VeltoAdScripts {

int Temp::CurrentSceneBuildIndex() { return engine::SceneManager::GetActiveScene().buildIndex; }

}  // namespace VeltoAdScripts
