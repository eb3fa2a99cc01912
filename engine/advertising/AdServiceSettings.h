#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/advertising/AdErrors.h"
#include "engine/advertising/ConsentSettings.h"

namespace engine {

// How one load of a placement ends: filled, or failed with an error.
struct AdLoadOutcome {
    std::optional<AdLoadError> error;  // none: the placement fills
};

// How one show of a loaded placement ends: a completion state, or a failure (then no start).
struct AdShowOutcome {
    std::optional<AdShowError> error;  // set: the show fails
    AdShowCompletionState state = AdShowCompletionState::Completed;
    int clicks = 0;  // click callbacks between the start and the completion
};

// What the test-mode service answers for one placement. Each load (show) takes the next entry of
// its list; the last entry repeats, and an empty list means the service's defaults.
struct AdPlacementBehaviour {
    std::vector<AdLoadOutcome> loads;
    std::vector<AdShowOutcome> shows;
};

// The outcomes and timings of the test-mode advertising service. Latencies are seconds of real
// time (they go on while the game is paused). Plain value; any thread.
struct AdServiceSettings {
    // Worker is missing from builds without threads (THRONE_NO_WORKER_THREADS: the browser
    // build), where "worker" is refused.
    enum class CallbackThread { Main, Worker };

    // Whether the service runs on a mobile platform; it never runs on others.
    bool platformSupported = true;
    float initializationSeconds = 0.5f;
    std::optional<AdInitializationError> initializationError;  // none: initialisation succeeds
    std::string initializationMessage;
    float loadSeconds = 0.5f;
    // How long a shown full-screen ad lasts before its completion.
    float showSeconds = 1.0f;
    CallbackThread callbackThread = CallbackThread::Main;
    AdPlacementBehaviour defaults;
    std::map<std::string, AdPlacementBehaviour> placements;
    // The consent service's answers (ConsentService).
    ConsentSettings consent;

    // The runner's file form, every member optional:
    //   {"platformSupported": bool, "callbacks": "main" | "worker",
    //    "initialization": {"seconds": S, "error": NAME, "message": TEXT},
    //    "loadSeconds": S, "showSeconds": S,
    //    "defaults": BEHAVIOUR, "placements": {"NAME": BEHAVIOUR, ...}, "consent": CONSENT}
    // BEHAVIOUR is {"load": OUTCOME or [OUTCOME, ...], "show": OUTCOME or [OUTCOME, ...],
    // "clicks": N}; a load OUTCOME is "FILLED" or a load error name ("NO_FILL"), a show OUTCOME is
    // a completion state name ("COMPLETED", "SKIPPED", "UNKNOWN") or another show error name;
    // CONSENT is ConsentSettings' form. Throws
    // std::invalid_argument naming the member and what is wrong.
    static AdServiceSettings FromJson(const nlohmann::json& document);
};

}  // namespace engine
