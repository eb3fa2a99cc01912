/*
 * Opens a configured link or logs a warning that includes the caller's description of it.
 */
#include "game/menus/ProductLinks.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

void ProductLinks::Open(const std::string& link, const char* what) {
    if (link.empty()) {
        engine::Log::Warning(std::string("No link is configured for ") + what);
        return;
    }
    engine::Application::OpenURL(link);
}
