#pragma once

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"

// An invisible level-end zone: raises LvlComplete when the player (the object named exactly
// "trollerdyFPSController") walks into its trigger.
class levelComplete : public engine::Component {
public:
    engine::UnityEvent LvlComplete;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
