#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/engine/storage/TempDataFolder.h"

class PlayerPosition;
class RigidbodyFirstPersonController;
class LEVEL;
namespace engine {
class Camera;
class Image;
class Rigidbody;
class Text;
}  // namespace engine

namespace testsupport {

// A small level: a floor, the player (rigid body, capsule, level controller, first-person
// controller) with its camera and hold point, the level's screens and buttons, two slow kings
// far away on a nav mesh with their throne, a skull to carry, the bridge door and the
// level-completion object, wired as a level scene does. The build list holds the product's eleven
// scenes; the level is built at levelIndex under the name given. The selected king's start frees
// the player (PlayerContOff 1) in the first frame.
class LevelFixture : public ::testing::Test {
protected:
    explicit LevelFixture(int levelIndex = 4, std::string levelName = "Level 2");
    ~LevelFixture() override;

    // Loads the level and runs its first frame.
    void BootLevel();
    void Step(int frames = 1) { engine.Step(frames, 0.02f); }
    // Holds the walk stick forward (1) or lets it go (0).
    void Walk(float forward);
    engine::GameObject& Find(const std::string& name);
    engine::GameObject& ScreenAt(int index);
    bool ActiveScreen(int index) { return ScreenAt(index).ActiveSelf(); }
    // Points the camera at a world point; the player's look goes on from there.
    void LookAt(const engine::Vector3& point);

    engine::TempDataFolder folder;
    engine::LogCapture log;
    engine::Engine engine;
    int levelIndex;
    std::string levelName;
    int screenCount = 7;
    // Set before BootLevel to adjust the level's designer values.
    std::function<void(PlayerPosition&)> configure;

    // Filled when the level is built.
    PlayerPosition* controller = nullptr;
    RigidbodyFirstPersonController* walker = nullptr;
    engine::GameObject* player = nullptr;
    engine::Transform* camera = nullptr;
    engine::Rigidbody* body = nullptr;
    int levelCompleteRaised = 0;

private:
    void BuildLevel();
};

}  // namespace testsupport
