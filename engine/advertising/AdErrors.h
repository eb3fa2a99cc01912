#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Why the advertising service could not initialise.
enum class AdInitializationError : int32_t { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

// Why a placement could not be loaded.
enum class AdLoadError : int32_t { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };

// Why a placement could not be shown.
enum class AdShowError : int32_t {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};

// How a shown ad ended: the viewer skipped it, watched it to the end, or the service cannot tell.
enum class AdShowCompletionState : int32_t { Skipped = 0, Completed = 1, Unknown = 2 };

// The names the service gives these kinds ("NO_FILL", "COMPLETED", ...), as log lines print them.
std::string_view NameOf(AdInitializationError error);
std::string_view NameOf(AdLoadError error);
std::string_view NameOf(AdShowError error);
std::string_view NameOf(AdShowCompletionState state);

// The kind of that name; none for a name the service does not give.
std::optional<AdInitializationError> AdInitializationErrorNamed(std::string_view name);
std::optional<AdLoadError> AdLoadErrorNamed(std::string_view name);
std::optional<AdShowError> AdShowErrorNamed(std::string_view name);
std::optional<AdShowCompletionState> AdShowCompletionStateNamed(std::string_view name);

}  // namespace engine
