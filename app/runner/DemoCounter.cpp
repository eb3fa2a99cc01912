/*
 * Logs the life of a demo component and offers operations that scenes and scripts can call by
 * name. Registration publishes the fields and operations, the engine's callbacks write lines as
 * the object lives, and the frame count advanced in Update feeds the reports and the closing line.
 * Add keeps a separate running total.
 */
#include "app/runner/DemoCounter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/input/CrossPlatformInputManager.h"

namespace runner {

namespace {
// Initialising this constant performs the registration; the strings are the names by which data
// and scripts reach the members.
const bool registered = [] {
    engine::RegisterComponent<DemoCounter>("DemoCounter")
        .Field("Greeting", &DemoCounter::Greeting)
        .Field("ReportEvery", &DemoCounter::ReportEvery)
        .Field("Watched", &DemoCounter::Watched)
        .Field("OnReport", &DemoCounter::OnReport)
        .Field("Button", &DemoCounter::Button)
        .Operation("Add", &DemoCounter::Add)
        .Operation("Say", &DemoCounter::Say)
        .Operation("Report", &DemoCounter::Report)
        .Operation("Quit", &DemoCounter::Quit);
    return true;
}();
}  // namespace

void DemoCounter::Awake() { engine::Log::Info(GetGameObject().Name() + ": " + Greeting); }

void DemoCounter::Start() {
    if (engine::GameObject* watched = Watched.Get())
        engine::Log::Info(GetGameObject().Name() + " watches " + watched->Path());
}

void DemoCounter::Update() {
    frames_++;
    if (!Button.empty() && engine::CrossPlatformInputManager::GetButtonDown(Button))
        engine::Log::Info(GetGameObject().Name() + ": " + Button + " pressed at frame " + std::to_string(frames_));
    // The test for above 0 comes first and keeps the remainder from dividing by zero. The count
    // has already been raised, so ReportEvery 3 reports at frames 3, 6 and 9.
    if (ReportEvery > 0 && frames_ % ReportEvery == 0) {
        Report();
        OnReport.Invoke();
    }
}

void DemoCounter::OnDestroy() {
    engine::Log::Info(GetGameObject().Name() + " counted " + std::to_string(frames_) + " frames");
}

void DemoCounter::Add(int amount) {
    total_ += amount;
    engine::Log::Info(GetGameObject().Name() + " total " + std::to_string(total_));
}

void DemoCounter::Say(const std::string& text) { engine::Log::Info(GetGameObject().Name() + " says " + text); }

void DemoCounter::Report() {
    engine::Log::Info(GetGameObject().Name() + " at frame " + std::to_string(frames_));
}

void DemoCounter::Quit() {
    engine::Log::Info(GetGameObject().Name() + " asks the game to quit");
    engine::Application::Quit();
}

}  // namespace runner
