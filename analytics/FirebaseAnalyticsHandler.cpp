/*
 * Registers the component under its data name, with FncInitialize, whose body is empty, as its one
 * operation.
 */
#include "analytics/FirebaseAnalyticsHandler.h"

#include "engine/data/Register.h"

namespace VeltoScripts {

const bool FirebaseAnalyticsHandler::registered_ = [] {
    engine::RegisterComponent<FirebaseAnalyticsHandler>("VeltoScripts.FirebaseAnalyticsHandler")
        .Operation("FncInitialize", &FirebaseAnalyticsHandler::FncInitialize);
    return true;
}();

}  // namespace VeltoScripts
