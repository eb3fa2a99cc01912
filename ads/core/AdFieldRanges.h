#pragma once

#include "engine/data/TypeRegistry.h"

namespace VeltoAdScripts {

// The values the ad framework's files may give its counts, delays, sizes and durations
// (TypeBuilder::Range): none negative, and none so large that a wait never ends or a queue of
// requests takes the machine's memory.
inline constexpr engine::FieldRange kSecondsRange{0, 3600};        // delays, timeouts, a show's length: an hour
inline constexpr engine::FieldRange kAttemptsRange{0, 100};        // requests tried again
inline constexpr engine::FieldRange kShowsRange{0, 100000};        // shows counted, as a cap
inline constexpr engine::FieldRange kMegabytesRange{0, 1048576};   // memory sizes in MB: up to 1 TiB
inline constexpr engine::FieldRange kRowsRange{0, 10000};          // rows of a table in an asset

}  // namespace VeltoAdScripts
