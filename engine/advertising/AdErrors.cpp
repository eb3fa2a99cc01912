/*
 * Translates the advertising enumerations to the service's names and back. One constant table per
 * enumeration serves both directions through two linear searches, so a value and its name cannot
 * drift apart. The directions treat a miss differently: an unlisted value prints as "UNKNOWN",
 * while an unlisted name gives no value.
 */
#include "engine/advertising/AdErrors.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Each table lists every value of its enumeration with its name, in value order.
constexpr std::array<std::pair<AdInitializationError, std::string_view>, 4> kInitializationErrors{{
    {AdInitializationError::Unknown, "UNKNOWN"},
    {AdInitializationError::InternalError, "INTERNAL_ERROR"},
    {AdInitializationError::InvalidArgument, "INVALID_ARGUMENT"},
    {AdInitializationError::AdBlockerDetected, "AD_BLOCKER_DETECTED"},
}};
// The array size must match the rows: a larger one compiles, but leaves a trailing entry with kind
// 0 and an empty name, which a search for an empty name would then find.
constexpr std::array<std::pair<AdLoadError, std::string_view>, 6> kLoadErrors{{
    {AdLoadError::Unknown, "UNKNOWN"},
    {AdLoadError::InitializeFailed, "INITIALIZE_FAILED"},
    {AdLoadError::InternalError, "INTERNAL_ERROR"},
    {AdLoadError::InvalidArgument, "INVALID_ARGUMENT"},
    {AdLoadError::NoFill, "NO_FILL"},
    {AdLoadError::Timeout, "TIMEOUT"},
}};
constexpr std::array<std::pair<AdShowError, std::string_view>, 8> kShowErrors{{
    {AdShowError::Unknown, "UNKNOWN"},
    {AdShowError::NotInitialized, "NOT_INITIALIZED"},
    {AdShowError::NotReady, "NOT_READY"},
    {AdShowError::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
    {AdShowError::InvalidArgument, "INVALID_ARGUMENT"},
    {AdShowError::NoConnection, "NO_CONNECTION"},
    {AdShowError::AlreadyShowing, "ALREADY_SHOWING"},
    {AdShowError::InternalError, "INTERNAL_ERROR"},
}};
// Unlike in the error enumerations, Unknown is the last value here, not 0.
constexpr std::array<std::pair<AdShowCompletionState, std::string_view>, 3> kCompletionStates{{
    {AdShowCompletionState::Skipped, "SKIPPED"},
    {AdShowCompletionState::Completed, "COMPLETED"},
    {AdShowCompletionState::Unknown, "UNKNOWN"},
}};

template <class Table, class Kind>
std::string_view Find(const Table& table, Kind kind) {
    for (const auto& [k, name] : table)
        if (k == kind) return name;
    return "UNKNOWN";
}

// Kind comes first because it appears only in the return type and cannot be deduced, so callers
// spell it out.
template <class Kind, class Table>
std::optional<Kind> Named(const Table& table, std::string_view name) {
    for (const auto& [k, n] : table)
        if (n == name) return k;
    // Keeps a foreign name apart from "UNKNOWN", which is itself a listed name. The comparison is
    // exact, so "no_fill" finds nothing.
    return std::nullopt;
}

}  // namespace

// The views point at string literals and stay valid for the whole run.
std::string_view NameOf(AdInitializationError error) { return Find(kInitializationErrors, error); }
std::string_view NameOf(AdLoadError error) { return Find(kLoadErrors, error); }
std::string_view NameOf(AdShowError error) { return Find(kShowErrors, error); }
std::string_view NameOf(AdShowCompletionState state) { return Find(kCompletionStates, state); }

std::optional<AdInitializationError> AdInitializationErrorNamed(std::string_view name) {
    return Named<AdInitializationError>(kInitializationErrors, name);
}
std::optional<AdLoadError> AdLoadErrorNamed(std::string_view name) { return Named<AdLoadError>(kLoadErrors, name); }
std::optional<AdShowError> AdShowErrorNamed(std::string_view name) { return Named<AdShowError>(kShowErrors, name); }
std::optional<AdShowCompletionState> AdShowCompletionStateNamed(std::string_view name) {
    return Named<AdShowCompletionState>(kCompletionStates, name);
}

}  // namespace engine
