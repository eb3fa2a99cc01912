#pragma once

#include "engine/core/Component.h"

namespace VeltoScripts {

// The remote-configuration service handler that the analytics manager refers to. No
// remote-configuration service is part of this product, so there is nothing to initialise.
class FirebaseRemoteConfigHandler : public engine::Component {
public:
    void FncInitialize() {}

private:
    static const bool registered_;
};

}  // namespace VeltoScripts
