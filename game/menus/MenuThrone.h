#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

// The menu's throne room: on the parent of the menu's kings, it sits the shown king on the
// throne's seat behind the menu (his "Sitting" clip), and stands him where his object was placed
// (his "Standing" clip) while the shop screen shows him, to be looked at and bought. Only the
// active kings are posed; the one the shop brings on sits down as soon as the shop closes.
class MenuThrone : public engine::Component {
public:
    engine::Ref<engine::GameObject> seat;  // the throne's seat pose
    engine::Ref<engine::GameObject> shop;  // the screen on which the king stands

    bool Seated() const { return seated_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 standPosition_{0, 0, 0};
    engine::Quaternion standRotation_{1, 0, 0, 0};
    bool seated_ = false;
    bool placed_ = false;
};
