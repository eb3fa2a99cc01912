#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ads/core/GenericSingleton.h"
#include "analytics/FirebaseAnalyticsHandler.h"
#include "analytics/FirebaseMessagingHandler.h"
#include "analytics/FirebaseRemoteConfigHandler.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/routines/Routine.h"

namespace VeltoScripts {

// The analytics manager: one per run, kept across scene loads when its IsPersistant is set. No
// analytics, messaging or remote-configuration service is part of this product: the manager waits
// initializationDelay seconds after it starts and the wait is all there is. Main thread only.
class FirebaseManager : public VeltoAdScripts::GenericSingleton<FirebaseManager> {
public:
    class ClsFirebasePluginHandlers {
    public:
        using IsDesignerRecord = void;
        engine::Ref<FirebaseAnalyticsHandler> AnalyticsHandler;
        engine::Ref<FirebaseMessagingHandler> MessagingHandler;
        engine::Ref<FirebaseRemoteConfigHandler> RemoteConfigHandler;
    };

    ClsFirebasePluginHandlers FirebasePluginHandlers;

    // Records an analytics event. Without an analytics service there is nowhere to send it.
    static void LogEvent(const std::string& msg);

    // An analytics event with named parameters, in their order, such as the ad framework's
    // "ad_impression" for each started show. Kept in LoggedEvents() for the run (there is no
    // service to send it to) and, in debug builds, written to the log as
    // "Velto:  Event NAME: KEY=VALUE, KEY=VALUE".
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    static void LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters);
    static const std::vector<Event>& LoggedEvents() { return *loggedEvents_; }

    // Whether the wait before initialisation, started when the manager starts, is still running.
    bool IsInitializationPending() const;

protected:
    void Start() override;

private:
    // Gates the manager's own log lines; set from the platform's debug-build flag at start.
    bool isDebugBuild = false;
    // Seconds of scaled time between the start and the (empty) initialisation.
    float initializationDelay = 0.5f;

    engine::RoutineHandle initialization_;
    static inline engine::RunStatic<std::vector<Event>> loggedEvents_;

    // "Velto:  " + msg to the info or error log, in debug builds.
    void DebugLog(const std::string& msg) const;
    void DebugLogError(const std::string& msg) const;

    void InitializeFirebase() {}
    void InitializeFirebasePluginHandlers();

    static const bool registered_;
};

}  // namespace VeltoScripts
