/*
 * Registers CanvasGroup and its three fields during static initialisation; the bool exists only so
 * that its initialiser runs.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    return true;
}();
}  // namespace
}  // namespace engine
