#pragma once

#include "engine/core/Component.h"

namespace VeltoScripts {

// The messaging service handler that the analytics manager refers to. No messaging service is part
// of this product, so there is nothing to initialise.
class FirebaseMessagingHandler : public engine::Component {
public:
    void FncInitialize() {}

private:
    static const bool registered_;
};

}  // namespace VeltoScripts
