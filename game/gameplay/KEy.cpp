#include "game/gameplay/KEy.h"

#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<KEy>("KEy")
        .Field("keyPickUp", &KEy::keyPickUp)
        // Before Spikes (order 0), which moves Key from 1 to 2: a key must see the 1.
        .ExecutionOrder(-100);
    return true;
}();
}  // namespace

void KEy::Update() {
    if (Key != 1) return;
    keyPickUp.Invoke();
    GetGameObject().SetActive(false);
}
