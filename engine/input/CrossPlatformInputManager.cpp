#include "engine/input/CrossPlatformInputManager.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }
}  // namespace

float CrossPlatformInputManager::GetAxis(const std::string& name) { return System().Axis(name); }
float CrossPlatformInputManager::GetAxis(const InputName& name) { return System().Axis(name); }
float CrossPlatformInputManager::GetAxisRaw(const std::string& name) { return System().Axis(name); }
void CrossPlatformInputManager::SetAxis(const std::string& name, float value) { System().SetAxis(name, value); }
bool CrossPlatformInputManager::GetButton(const std::string& name) { return System().Button(name); }
bool CrossPlatformInputManager::GetButtonDown(const std::string& name) { return System().ButtonDown(name); }
bool CrossPlatformInputManager::GetButtonUp(const std::string& name) { return System().ButtonUp(name); }
bool CrossPlatformInputManager::GetButtonDown(const InputName& name) { return System().ButtonDown(name); }
void CrossPlatformInputManager::SetButtonDown(const std::string& name) { System().PressButton(name); }
void CrossPlatformInputManager::SetButtonUp(const std::string& name) { System().ReleaseButton(name); }

}  // namespace engine
