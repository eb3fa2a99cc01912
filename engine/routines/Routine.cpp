/*
 * Steps a coroutine once; taking the stored exception out ensures it is rethrown only once.
 */
#include "engine/routines/Routine.h"

namespace engine {

void Routine::Resume() {
    if (Done()) return;
    handle_.promise().wait = {};
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

}  // namespace engine
