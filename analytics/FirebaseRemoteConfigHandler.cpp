/*
 * Registers the component under its data name, with FncInitialize, whose body is empty, as its one
 * registered operation.
 */
#include "analytics/FirebaseRemoteConfigHandler.h"

#include "engine/data/Register.h"

namespace VeltoScripts {

const bool FirebaseRemoteConfigHandler::registered_ = [] {
    engine::RegisterComponent<FirebaseRemoteConfigHandler>(
        "VeltoScripts.FirebaseRemoteConfigHandler")
        .Operation("FncInitialize", &FirebaseRemoteConfigHandler::FncInitialize);
    return true;
}();

}  // namespace VeltoScripts
