#pragma once

#include <cstdint>

namespace VeltoScripts {

// When an analytics event component writes its event.
enum class EventLogPoints : int32_t { OnEnable = 0, Start = 1, OnDisable = 2, Click = 3 };
// The last value a scene or asset file may give (from 0).
constexpr EventLogPoints LastEnumValue(EventLogPoints) { return EventLogPoints::Click; }

}  // namespace VeltoScripts
