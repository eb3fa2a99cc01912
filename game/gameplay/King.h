#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}
class PlayerPosition;

// A playable king character (an element of the level controller's angryKing; only the selected
// one is active). For now it declares the king's fields, which the level controller reads (his
// description texts); his behaviour comes next.
class King : public engine::Component {
public:
    // The king has been beaten.
    engine::UnityEvent LEVELCOMPLETE;
    std::vector<engine::Ref<engine::GameObject>> fanoos;
    int looktowarsKing = 0;
    float distance = 0;
    engine::Ref<PlayerPosition> plrpos;
    engine::Ref<engine::GameObject> mainPlayer;
    engine::Ref<engine::GameObject> mainThrone;
    engine::Ref<engine::GameObject> snakes;
    int kingStamina = 0;
    engine::Ref<engine::AudioSource> kingScream;
    engine::Ref<engine::AudioSource> kingLauging;
    engine::Ref<engine::GameObject> descriptionText1;
    engine::Ref<engine::GameObject> descriptionText2;
    engine::Ref<engine::GameObject> descriptionText3;
    engine::Ref<engine::GameObject> descriptionText4;
};
