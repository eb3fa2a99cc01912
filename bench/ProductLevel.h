#pragma once

// The product as the benchmarks play it: the content folder's build list and resources on a fresh
// data folder, and the scenario both level benchmarks run in a level of it (the player walking a
// circle, the king chasing him).
#include <benchmark/benchmark.h>
#include <unistd.h>  // Required for: getpid()

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Image.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"

namespace benchsupport {

inline const std::filesystem::path kContent = std::filesystem::path(THRONE_SOURCE_DIR) / "content";
// Build index of "Level 1"; level k is at k + 2.
constexpr int kFirstLevel = 3;
constexpr float kFrame = 0.02f;
// The look stick held this far: with the default sensitivity the player turns 4 degrees a frame,
// walking a circle of about 2 m radius, which fits the smallest room of a level.
constexpr float kTurnAxis = 2.0f;
// The king is put back at his start each time he has walked about this far, so that he chases
// without ever catching up (he catches the player within 3 m).
constexpr float kChaseMetres = 1.0f;

// One engine playing the product's scenes on a data folder of its own, removed afterwards.
class ProductGame {
public:
    ProductGame() {
        folder_ = std::filesystem::temp_directory_path() / ("throne-bench-" + std::to_string(::getpid()));
        engine::DataFolder::Set(folder_);
        engine::Log::SetConsoleEcho(false);
        errorsBefore_ = engine::Log::ErrorCount();
        engine::Resources::AddSearchFolder(kContent);
        std::vector<std::string> names;
        for (const auto& name : engine::JsonFile::Read(kContent / "BuildList.json")) names.push_back(name);
        engine::SceneFiles::LoadBuildList(kContent, names);
    }
    ~ProductGame() {
        engine::DataFolder::Set({});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ProductGame(const ProductGame&) = delete;
    ProductGame& operator=(const ProductGame&) = delete;

    engine::Engine& Engine() { return engine_; }
    bool LoggedErrors() const { return engine::Log::ErrorCount() != errorsBefore_; }

private:
    std::filesystem::path folder_;
    int errorsBefore_ = 0;
    engine::Engine engine_;
};

// The chase both level benchmarks run: the player walks a circle on the side away from the king,
// the king follows him on the navigation mesh and goes back to his start every restartFrames
// frames.
struct Chase {
    engine::GameObject* player = nullptr;
    engine::GameObject* king = nullptr;
    engine::Vector3 kingStart{0, 0, 0};
    // +1 turns right, -1 left.
    float turn = 1;
    int restartFrames = 100;

    // Finds the level's player and king after the level has loaded; false when either is missing.
    bool Find() {
        auto* level = engine::GameObject::FindObjectOfType<PlayerPosition>();
        auto* kingComponent = engine::GameObject::FindObjectOfType<King>();
        if (!level || !kingComponent) return false;
        player = &level->GetGameObject();
        king = &kingComponent->GetGameObject();
        kingStart = king->GetTransform().Position();
        const engine::Transform& t = player->GetTransform();
        turn = glm::dot(kingStart - t.Position(), t.Right()) > 0 ? -1.0f : 1.0f;
        const auto* agent = king->GetComponent<engine::NavMeshAgent>();
        if (!agent) return false;
        restartFrames = std::max(20, static_cast<int>(kChaseMetres / (std::max(agent->speed, 0.1f) * kFrame)));
        Restart();
        return true;
    }
    // Sends the king after the player again from his start: chasing, not resting, caught or
    // kept off his agent by the level's story.
    void Restart() const {
        King* kingComponent = king->GetComponent<King>();
        kingComponent->kingStamina = 0;
        engine::Transform& bar = king->GetTransform().GetChild(0).GetChild(0).GetChild(0);
        if (auto* image = bar.GetGameObject().GetComponent<engine::Image>()) image->SetFillAmount(1);
        auto* agent = king->GetComponent<engine::NavMeshAgent>();
        agent->SetEnabled(true);
        agent->Warp(kingStart);
    }
    // The touch controls of a walking, turning player.
    void Walk() const {
        engine::CrossPlatformInputManager::SetAxis("Vertical", 1);
        engine::CrossPlatformInputManager::SetAxis("Mouse X", kTurnAxis * turn);
    }
    static void StopWalking() {
        engine::CrossPlatformInputManager::SetAxis("Vertical", 0);
        engine::CrossPlatformInputManager::SetAxis("Mouse X", 0);
    }
};

// Warms a level up: loads build index `level` and runs a second of frames, so that starts, first
// builds and the first growth of every list are behind. false (and the benchmark skipped) when the
// level did not load or its king and player are missing.
inline bool StartLevel(benchmark::State& state, ProductGame& game, int level, Chase& chase) {
    RigidbodyFirstPersonController::PlayerContOff = 0;
    PlayerPosition::BellRinging = 0;
    game.Engine().Boot(level);
    game.Engine().Step(1, kFrame);
    if (!chase.Find()) {
        state.SkipWithError("the level did not load, or has no player and king");
        return false;
    }
    const auto* controller = chase.player->GetComponent<RigidbodyFirstPersonController>();
    if (!controller) {
        state.SkipWithError("the level's player has no first-person controller");
        return false;
    }
    chase.Walk();
    // Two of the player's circles and two of the king's chases: the physics world's arrays have
    // grown to what this walk needs (one more pair touching than ever before grows one of them).
    const float degreesPerFrame = std::fabs(kTurnAxis * controller->mouseLook.XSensitivity);
    const int circleFrames = degreesPerFrame > 0 ? static_cast<int>(std::min(360.0f / degreesPerFrame, 1e5f)) : 0;
    const int frames = std::max(2 * circleFrames, 2 * chase.restartFrames);
    for (int i = 0; i < frames; i++) {
        if (i % chase.restartFrames == 0) chase.Restart();
        game.Engine().Step(1, kFrame);
    }
    return true;
}

inline void ReportLevelCounters(benchmark::State& state, const ProductGame& game, long long allocations,
                                double walked, double kingWalked, long long frames) {
    const double n = double(frames ? frames : 1);
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / n);
    // Shows the scenario ran as meant: both keep moving (metres a frame).
    state.counters["player_m/frame"] = benchmark::Counter(walked / n);
    state.counters["king_m/frame"] = benchmark::Counter(kingWalked / n);
    if (game.LoggedErrors()) state.SkipWithError("the level logged an error");
}

}  // namespace benchsupport
