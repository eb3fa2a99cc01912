/*
 * Reads and writes two fields of the current Engine's InputSystem directly, with no queue between,
 * so a change shows in the very next read.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }
}  // namespace

CursorLockMode Cursor::LockState() { return System().lockState; }
void Cursor::SetLockState(CursorLockMode mode) { System().lockState = mode; }
bool Cursor::Visible() { return System().cursorVisible; }
void Cursor::SetVisible(bool visible) { System().cursorVisible = visible; }

}  // namespace engine
