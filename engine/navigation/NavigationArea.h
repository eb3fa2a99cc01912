#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks an object's box and mesh colliders as level geometry for the navigation mesh: floors
// (walkable) or walls and furniture (obstacle). The mesh is rebuilt when a scene loads and when an
// area is enabled, disabled or destroyed.
class NavigationArea : public Component {
public:
    bool walkable = true;  // false: an obstacle

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
