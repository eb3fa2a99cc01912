#pragma once

namespace VeltoAdScripts {

// Truth values as the framework's log lines write them.
inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace VeltoAdScripts
