/*
 * Turns a JSON document into the settings of the test-mode ad service and refuses whatever it does
 * not recognise. FromJson checks the member names first, then reads the members that are present
 * over the struct's defaults, so an absent member keeps its default. The helpers pass down a path
 * that grows on the way, so a bad entry deep in the document is reported as, for example,
 * "placements.NAME.load[1]". The first problem throws, so a caller gets complete settings or none.
 */
#include "engine/advertising/AdServiceSettings.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Being noreturn lets functions such as LoadOutcome end in a Refuse call without a return value.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw std::invalid_argument("ad settings, " + where + ": " + what);
}

// Runs before the members are read, so a misspelt optional member is reported instead of silently
// leaving its default in place. It also establishes that the value is an object.
void CheckMembers(const json& object, const std::string& where, std::initializer_list<const char*> known) {
    if (!object.is_object()) Refuse(where, "expected an object");
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Refuse(where, "unknown member \"" + key + "\"");
    }
}

// The longest a scripted wait may last: no initialisation, load or show takes longer.
constexpr double kLongestSeconds = 3600;
// The most clicks a scripted show makes (each is queued as the show starts).
constexpr int64_t kMostClicks = 100;

float Seconds(const json& value, const std::string& where) {
    // The range test is written as a negated "inside" so that NaN, for which both comparisons are
    // false, is refused too. Whole numbers and fractions are both accepted. The message spells out
    // the limit, so it has to change together with kLongestSeconds.
    if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= kLongestSeconds))
        Refuse(where, "expected seconds from 0 to 3600 (an hour)");
    return value.get<float>();
}

std::string Text(const json& value, const std::string& where) {
    if (!value.is_string()) Refuse(where, "expected a text");
    return value.get<std::string>();
}

AdLoadOutcome LoadOutcome(const json& value, const std::string& where) {
    const std::string name = Text(value, where);
    if (name == "FILLED") return {};
    // The lookup gives an empty optional for an unknown name, which falls through to the refusal;
    // an outcome without an error would mean a filled placement.
    if (auto error = AdLoadErrorNamed(name)) return {error};
    Refuse(where, "\"" + name + "\" is neither FILLED nor a load error name");
}

AdShowOutcome ShowOutcome(const json& value, const std::string& where) {
    const std::string name = Text(value, where);
    AdShowOutcome outcome;
    // Completion states are tried first, so a name that both lookups know counts as a completion,
    // not as a failure.
    if (auto state = AdShowCompletionStateNamed(name)) {
        outcome.state = *state;
    } else if (auto error = AdShowErrorNamed(name)) {
        outcome.error = error;
    } else {
        Refuse(where, "\"" + name + "\" is neither a completion state nor a show error name");
    }
    return outcome;
}

// One outcome or a list of them.
template <class Outcome, class Parse>
std::vector<Outcome> Outcomes(const json& value, const std::string& where, Parse parse) {
    std::vector<Outcome> list;
    if (!value.is_array()) {
        // A single outcome becomes a list of one, and as the last entry repeats it answers every
        // request. With ["NO_FILL", "FILLED"] the first load fails and the later ones fill.
        list.push_back(parse(value, where));
        return list;
    }
    // An empty list in the settings means "use the defaults", so an empty array is refused rather
    // than taken for that.
    if (value.empty()) Refuse(where, "expected at least one outcome");
    for (size_t i = 0; i < value.size(); i++) list.push_back(parse(value[i], where + "[" + std::to_string(i) + "]"));
    return list;
}

AdPlacementBehaviour Behaviour(const json& object, const std::string& where) {
    CheckMembers(object, where, {"load", "show", "clicks"});
    AdPlacementBehaviour behaviour;
    // The contains test must come first: operator[] on a const json object has no defined result
    // for an absent key.
    if (object.contains("load")) behaviour.loads = Outcomes<AdLoadOutcome>(object["load"], where + ".load", LoadOutcome);
    if (object.contains("show")) behaviour.shows = Outcomes<AdShowOutcome>(object["show"], where + ".show", ShowOutcome);
    if (object.contains("clicks")) {
        const json& clicks = object["clicks"];
        // A value written as 2.0 is a floating-point number in JSON and is refused. An unsigned
        // number too large for int64_t converts to a negative one, so the lower bound catches it.
        if (!clicks.is_number_integer() || clicks.get<int64_t>() < 0 || clicks.get<int64_t>() > kMostClicks)
            Refuse(where + ".clicks", "expected a whole number from 0 to 100");
        // Clicks are stored per show, so without a "show" member one default show, a completed
        // one, is added to carry them. The placement then no longer falls back to the service's
        // default shows, even with "clicks": 0.
        if (behaviour.shows.empty()) behaviour.shows.push_back({});
        // Needs the shows already read. With "show": ["COMPLETED", "SKIPPED"] and "clicks": 2,
        // both shows make two clicks.
        for (AdShowOutcome& show : behaviour.shows) show.clicks = clicks.get<int>();
    }
    return behaviour;
}

}  // namespace

AdServiceSettings AdServiceSettings::FromJson(const json& document) {
    // A member read below must also be in this list, or documents that use it are refused.
    CheckMembers(document, "the document",
                 {"platformSupported", "callbacks", "initialization", "loadSeconds", "showSeconds", "defaults", "placements", "consent"});
    AdServiceSettings settings;
    if (document.contains("platformSupported")) {
        if (!document["platformSupported"].is_boolean()) Refuse("platformSupported", "expected true or false");
        settings.platformSupported = document["platformSupported"].get<bool>();
    }
    if (document.contains("callbacks")) {
        const std::string thread = Text(document["callbacks"], "callbacks");
        if (thread == "main") settings.callbackThread = CallbackThread::Main;
#if defined(THRONE_NO_WORKER_THREADS)
        else if (thread == "worker") Refuse("callbacks", "\"worker\" needs threads, which this build has not");
#else
        else if (thread == "worker") settings.callbackThread = CallbackThread::Worker;
#endif
        else Refuse("callbacks", "expected \"main\" or \"worker\"");
    }
    if (document.contains("initialization")) {
        const json& init = document["initialization"];
        CheckMembers(init, "initialization", {"seconds", "error", "message"});
        if (init.contains("seconds")) settings.initializationSeconds = Seconds(init["seconds"], "initialization.seconds");
        if (init.contains("error")) {
            const std::string name = Text(init["error"], "initialization.error");
            settings.initializationError = AdInitializationErrorNamed(name);
            // An empty optional here would mean that initialisation succeeds, so an unknown name
            // must not pass.
            if (!settings.initializationError) Refuse("initialization.error", "\"" + name + "\" is not an initialisation error name");
        }
        if (init.contains("message")) settings.initializationMessage = Text(init["message"], "initialization.message");
    }
    if (document.contains("loadSeconds")) settings.loadSeconds = Seconds(document["loadSeconds"], "loadSeconds");
    if (document.contains("showSeconds")) settings.showSeconds = Seconds(document["showSeconds"], "showSeconds");
    if (document.contains("defaults")) settings.defaults = Behaviour(document["defaults"], "defaults");
    if (document.contains("placements")) {
        const json& placements = document["placements"];
        // The keys are free placement names, so CheckMembers does not fit; each behaviour is
        // checked on its own.
        if (!placements.is_object()) Refuse("placements", "expected an object of placement names");
        for (const auto& [name, behaviour] : placements.items())
            settings.placements[name] = Behaviour(behaviour, "placements." + name);
    }
    if (document.contains("consent")) settings.consent = ConsentSettings::FromJson(document["consent"]);
    return settings;
}

}  // namespace engine
