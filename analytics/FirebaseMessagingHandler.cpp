/*
 * Registers the component under its data name, with FncInitialize, whose body is empty, as its one
 * operation.
 */
#include "analytics/FirebaseMessagingHandler.h"

#include "engine/data/Register.h"

namespace VeltoScripts {

const bool FirebaseMessagingHandler::registered_ = [] {
    engine::RegisterComponent<FirebaseMessagingHandler>("VeltoScripts.FirebaseMessagingHandler")
        .Operation("FncInitialize", &FirebaseMessagingHandler::FncInitialize);
    return true;
}();

}  // namespace VeltoScripts
