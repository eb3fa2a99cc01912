#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Swings its object to and fro about its forward axis when rung, dying away: a bell that is seen
// to ring. Headless it turns the transform as it would be drawn.
class Swing : public engine::Component {
public:
    float amplitude = 25;  // degrees at the first swing
    float period = 0.8f;   // seconds of one swing there and back
    float seconds = 2.5f;  // until it hangs still again

    // Starts the swing again from its full width.
    void Ring();
    bool Swinging() const { return left_ > 0; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Quaternion rest_{1, 0, 0, 0};
    float left_ = 0;
};
