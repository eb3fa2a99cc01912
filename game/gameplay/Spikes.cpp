/*
 * Turns the pick-up of the second key into a change of hints, and the button press into spikes on
 * the seat. Update polls KEy::Key for 1 and SpikeBtn records the placement in spikeint, a static
 * that outlives the scene.
 */
#include "game/gameplay/Spikes.h"

#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/GameSounds.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<Spikes>("Spikes")
        .Field("Spke", &Spikes::Spke)
        .Field("spkeSeat", &Spikes::spkeSeat)
        .Field("spikeDescription", &Spikes::spikeDescription)
        .Field("rescueDescription", &Spikes::rescueDescription)
        .Field("keyDescription", &Spikes::keyDescription)
        .Field("Key2", &Spikes::Key2)
        .Field("KeyImage", &Spikes::KeyImage)
        .Operation("SpikeBtn", &Spikes::SpikeBtn);
    return true;
}();
}  // namespace

void Spikes::Update() {
    if (KEy::Key != 1) return;
    keyDescription->SetActive(false);
    spikeDescription->SetActive(true);
    Key2->SetActive(false);
    KeyImage->SetActive(true);
    // Moving on to 2 makes the guard above return from the next frame, so the hint that SpikeBtn
    // hides is not shown again.
    KEy::Key = 2;
}

void Spikes::SpikeBtn() {
    Spke->SetActive(false);
    spkeSeat->SetActive(true);
    GameSounds::At(GameSounds::kDrop, *spkeSeat);
    spikeint = 1;
    spikeDescription->SetActive(false);
    rescueDescription->SetActive(true);
}
