#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

// The spikes of the bell level: it answers the pick-up of the second key (KEy::Key 1) and, from
// its button, places spikes on the king's seat, which the seated king springs.
// Runs after KEy in every frame, so that key objects see KEy::Key at 1 before it becomes 2.
class Spikes : public engine::Component {
public:
    // The spikes in their starting place, hidden when placed.
    engine::Ref<engine::GameObject> Spke;
    // The spikes on the king's seat, shown when placed.
    engine::Ref<engine::GameObject> spkeSeat;
    // 1 while spikes placed on the throne wait for the seated king to spring them; 0 otherwise.
    // Starts at 0 with the process and is never reset by a scene start, so an unsprung placement
    // carries over into the next level scene.
    inline static engine::RunStatic<int> spikeint{0};
    // Hint shown from the key pick-up until the spikes are placed.
    engine::Ref<engine::GameObject> spikeDescription;
    // Hint shown once the spikes are placed.
    engine::Ref<engine::GameObject> rescueDescription;
    // Hint shown until the second key is picked up.
    engine::Ref<engine::GameObject> keyDescription;
    engine::Ref<engine::GameObject> Key2;
    // Key icon on the in-play screen.
    engine::Ref<engine::GameObject> KeyImage;

    // Places the spikes on the seat.
    void SpikeBtn();

protected:
    void Update() override;
};
