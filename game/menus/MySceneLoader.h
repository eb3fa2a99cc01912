#pragma once

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

// Loads a configured scene a fixed delay after its own scene starts, keeping the global time scale
// at 1 meanwhile so that nothing left paused by an earlier scene can hold the load back.
class MySceneLoader : public engine::Component {
public:
    bool AutoLoadNextScene = true;
    bool UpdateTimeScale = true;
    int TargetSceneId = 1;
    float SceneLoadDelay = 3.0f;  // seconds of scaled time

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine DelaySceneLoad();
};
