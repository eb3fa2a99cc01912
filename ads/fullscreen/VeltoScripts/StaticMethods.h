#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/RunStatic.h"

namespace VeltoScripts {

// A component type that only carries the remote-configuration callback slot; nothing assigns or
// calls it yet.
class StaticMethods : public engine::Component {
public:
    using DlgFirebaseConfigCallback = std::function<void()>;

    static inline engine::RunStatic<DlgFirebaseConfigCallback> FirebaseConfigCallback;
};

}  // namespace VeltoScripts
