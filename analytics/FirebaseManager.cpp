/*
 * Records named analytics events in a shared list, echoing them to the log in debug builds, and
 * feeds it from started ad shows through a listener installed at static initialisation. Because
 * LogEvent is static, that path needs no manager component in the scene. The component itself
 * keeps a debug flag for its own log lines and a timed wait that marks initialisation as pending.
 */
#include "analytics/FirebaseManager.h"

#include <cstdio>

#include "ads/core/AdImpression.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/routines/Scheduler.h"

namespace VeltoScripts {

namespace {
// Nothing follows the wait: the routine exists so that IsInitializationPending can report true
// while it runs.
engine::Routine WaitBeforeInitializing(float seconds) {
    co_await engine::WaitForSeconds(seconds);
}
}  // namespace

void FirebaseManager::LogEvent(const std::string& msg) {
    (void)msg;
}

void FirebaseManager::LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
    // Asks the application directly because a static method cannot read the isDebugBuild member.
    if (engine::Application::IsDebugBuild()) {
        std::string line = "Velto:  Event " + name + ":";
        for (size_t i = 0; i < parameters.size(); i++)
            line += (i ? ", " : " ") + parameters[i].first + "=" + parameters[i].second;
        engine::Log::Info(line);
    }
    // Must come after the log line is built, since the move takes the parameters away. Two pairs
    // a=1 and b=2 on event x are logged as "Velto:  Event x: a=1, b=2".
    loggedEvents_->push_back({name, std::move(parameters)});
}

bool FirebaseManager::IsInitializationPending() const {
    return engine::Scheduler::IsRunning(initialization_);
}

void FirebaseManager::Start() {
    // Replaces whatever value the registered field held, so the build decides about logging from
    // here on. A delay of 0 or less starts no routine.
    isDebugBuild = engine::Application::IsDebugBuild();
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

namespace {

std::string ValueText(double value) {
    char text[32];
    // %g keeps six significant digits and may use an exponent: 0.0123456789 becomes "0.0123457"
    // and 0.00001 becomes "1e-05". The longest results are far below 32 characters.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

const bool FirebaseManager::registered_ = [] {
    using M = FirebaseManager;
    // Every started ad show is an impression event of the analytics manager's.
    VeltoAdScripts::AdImpressions::SetListener([](const VeltoAdScripts::AdImpression& i) {
        M::LogEvent("ad_impression", {{"ad_network", i.network},
                                      {"ad_format", i.adType},
                                      {"ad_unit", i.placement},
                                      {"value", ValueText(i.value)},
                                      {"currency", i.currency}});
    });
    using Handlers = M::ClsFirebasePluginHandlers;
    engine::RegisterRecord<Handlers>("VeltoScripts.FirebaseManager.ClsFirebasePluginHandlers")
        .Field("AnalyticsHandler", &Handlers::AnalyticsHandler)
        .Field("MessagingHandler", &Handlers::MessagingHandler)
        .Field("RemoteConfigHandler", &Handlers::RemoteConfigHandler);
    // The lambda selects the one-string overload of LogEvent, and its leading plus turns it into a
    // plain function pointer. The component argument goes unused because LogEvent is static.
    WithSingletonFields(engine::RegisterComponent<M>("VeltoScripts.FirebaseManager"))
        .Field("FirebasePluginHandlers", &M::FirebasePluginHandlers)
        .Field("isDebugBuild", &M::isDebugBuild)
        .Field("initializationDelay", &M::initializationDelay)
        .Operation(
            "LogEvent", +[](M&, const std::string& msg) { M::LogEvent(msg); });
    return true;
}();

}  // namespace VeltoScripts
