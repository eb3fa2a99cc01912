/*
 * Picks the walking speed from the stick direction and the run key, and remembers whether the
 * player is running.
 */
#include "game/gameplay/MovementSettings.h"

#include "engine/data/Register.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
const bool registered = [] {
    RegisterRecord<MovementSettings>("MovementSettings")
        .Field("ForwardSpeed", &MovementSettings::ForwardSpeed)
        .Field("BackwardSpeed", &MovementSettings::BackwardSpeed)
        .Field("StrafeSpeed", &MovementSettings::StrafeSpeed)
        .Field("RunMultiplier", &MovementSettings::RunMultiplier)
        .Field("RunKey", &MovementSettings::RunKey)
        .Field("JumpForce", &MovementSettings::JumpForce)
        .Field("SlopeCurveModifier", &MovementSettings::SlopeCurveModifier)
        .Field("CurrentTargetSpeed", &MovementSettings::CurrentTargetSpeed)
        .Field("m_Running", &MovementSettings::m_Running);
    return true;
}();
}  // namespace

void MovementSettings::UpdateDesiredTargetSpeed(const Vector2& input) {
    // Input shorter than 0.00001 counts as none; m_Running then keeps its last value too.
    if (input.x * input.x + input.y * input.y < 1e-10f) return;
    // The last that applies wins: diagonal input walks at the forward or backward speed.
    if (input.x > 0 || input.x < 0) CurrentTargetSpeed = StrafeSpeed;
    // With the default speeds, input (1, 1) first gets 4 for the strafe, then 8 for going forward.
    if (input.y < 0) CurrentTargetSpeed = BackwardSpeed;
    if (input.y > 0) CurrentTargetSpeed = ForwardSpeed;
    // The multiplier acts on the speed freshly chosen above, so it doesn't build up over frames: 8
    // becomes 16.
    if (Input::GetKey(RunKey)) {
        CurrentTargetSpeed *= RunMultiplier;
        m_Running = true;
    } else {
        m_Running = false;
    }
}
