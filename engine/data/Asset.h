#pragma once

#include "engine/core/Object.h"

namespace engine {

// A configuration asset: designer data loaded by name from the resource store and shared by every
// user. Its identity is the object, never its content.
class Asset : public Object {
public:
    ~Asset() override = default;
};

}  // namespace engine
