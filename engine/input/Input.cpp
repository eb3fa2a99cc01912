/*
 * Forwards each query to the InputSystem of whichever Engine is current at the call. It only
 * reads: a code that was never pressed or released has no entry there and answers false, with no
 * error logged.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }
}  // namespace

bool Input::GetKey(int keyCode) { return System().Key(keyCode); }
bool Input::GetKeyDown(int keyCode) { return System().KeyDown(keyCode); }
bool Input::GetKeyUp(int keyCode) { return System().KeyUp(keyCode); }
bool Input::GetMouseButton(int button) { return System().Pointer(button); }
bool Input::GetMouseButtonDown(int button) { return System().PointerDown(button); }
bool Input::GetMouseButtonUp(int button) { return System().PointerUp(button); }

}  // namespace engine
