#pragma once

#include "engine/core/Component.h"

namespace VeltoScripts {

// The analytics service handler that the analytics manager refers to. No analytics service is part
// of this product, so there is nothing to initialise.
class FirebaseAnalyticsHandler : public engine::Component {
public:
    void FncInitialize() {}

private:
    static const bool registered_;
};

}  // namespace VeltoScripts
