#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A texture shown on a canvas (an ad's picture, say). Main thread only.
class RawImage : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string texture;  // resource name or address of the picture; empty draws nothing
};

}  // namespace engine
