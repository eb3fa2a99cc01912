/*
 * Raises LvlComplete on every entry of a collider whose own object bears the exact player name; a
 * differently named child object does not count.
 */
#include "game/gameplay/levelComplete.h"

#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<levelComplete>("levelComplete").Field("LvlComplete", &levelComplete::LvlComplete);
    return true;
}();
}  // namespace

void levelComplete::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Name() == "trollerdyFPSController") LvlComplete.Invoke();
}
