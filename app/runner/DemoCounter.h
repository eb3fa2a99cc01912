#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Ref.h"

namespace runner {

// The demo scene's component: greets when created, counts the frames it is updated, reports the
// count every ReportEvery frames (raising OnReport after the line), writes a line in each frame
// that the input button named Button goes down, and takes scripted calls.
// Registered as "DemoCounter". Main thread only.
class DemoCounter : public engine::Component {
public:
    std::string Greeting = "ready";
    int ReportEvery = 0;  // frames between reports; 0 never reports
    engine::Ref<engine::GameObject> Watched;  // named in the start line, when set
    std::string Button;  // input button to watch ("Jump"); empty watches none
    engine::UnityEvent OnReport;

    int Frames() const { return frames_; }
    int Total() const { return total_; }

    // Operations.
    void Add(int amount);
    void Say(const std::string& text);
    void Report();
    void Quit();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int frames_ = 0;
    int total_ = 0;
};

}  // namespace runner
