/*
 * Filters out empty links before handing the address to the platform, so callers need no check
 * themselves.
 */
#include "game/menus/OpenProductLink.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

void OpenProductLink(const std::string& url, const char* operation) {
    if (url.empty()) {
        engine::Log::Warning(std::string(operation) + "(): no link is set in the product settings");
        return;
    }
    engine::Application::OpenURL(url);
}
