/*
 * Starts a timed wait when the manager starts, with nothing to follow it, and lets other code ask
 * whether the wait still runs. LogEvent discards its message.
 */
#include "analytics/FirebaseManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/routines/Scheduler.h"

namespace VeltoScripts {

namespace {
engine::Routine WaitBeforeInitializing(float seconds) {
    co_await engine::WaitForSeconds(seconds);
}
}  // namespace

void FirebaseManager::LogEvent(const std::string& msg) {
    (void)msg;
}

bool FirebaseManager::IsInitializationPending() const {
    return engine::Scheduler::IsRunning(initialization_);
}

// The debug flag is also a registered field, so whatever the data held is overwritten here.
void FirebaseManager::Start() {
    isDebugBuild = engine::Application::IsDebugBuild();
    // A delay of zero or less starts no routine and leaves initialization_ at its default.
    if (initializationDelay > 0)
        initialization_ = engine::Scheduler::Run(WaitBeforeInitializing(initializationDelay));
}

void FirebaseManager::DebugLog(const std::string& msg) const {
    if (isDebugBuild) engine::Log::Info("Velto:  " + msg);
}

void FirebaseManager::DebugLogError(const std::string& msg) const {
    if (isDebugBuild) engine::Log::Error("Velto:  " + msg);
}

void FirebaseManager::InitializeFirebasePluginHandlers() {
    DebugLog("InitializeFirebasePluginHandlers()");
    // The handlers have nothing to initialise; a missing one is no fault either.
    (void)FirebasePluginHandlers.AnalyticsHandler.IsNone();
    (void)FirebasePluginHandlers.MessagingHandler.IsNone();
    (void)FirebasePluginHandlers.RemoteConfigHandler.IsNone();
}

const bool FirebaseManager::registered_ = [] {
    using M = FirebaseManager;
    using Handlers = M::ClsFirebasePluginHandlers;
    // The record is registered before the component that has a field of its type.
    engine::RegisterRecord<Handlers>("VeltoScripts.FirebaseManager.ClsFirebasePluginHandlers")
        .Field("AnalyticsHandler", &Handlers::AnalyticsHandler)
        .Field("MessagingHandler", &Handlers::MessagingHandler)
        .Field("RemoteConfigHandler", &Handlers::RemoteConfigHandler);
    // LogEvent is static, so a captureless lambda that ignores the instance stands in as the
    // operation; the unary plus turns it into a plain function pointer.
    WithSingletonFields(engine::RegisterComponent<M>("VeltoScripts.FirebaseManager"))
        .Field("FirebasePluginHandlers", &M::FirebasePluginHandlers)
        .Field("isDebugBuild", &M::isDebugBuild)
        .Field("initializationDelay", &M::initializationDelay)
        .Operation(
            "LogEvent", +[](M&, const std::string& msg) { M::LogEvent(msg); });
    return true;
}();

}  // namespace VeltoScripts
