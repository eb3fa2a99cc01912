/*
 * Records the order in which a component's lifecycle methods are called. Recorders given the same
 * journal show their order relative to each other, and moments that come before Init are dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

// Appends "<label>:<moment>" to a shared journal for every moment it receives.
class Recorder : public engine::Component {
public:
    // Not owned: it must outlive the recorder, since OnDestroy writes too.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool throwInUpdate = false;

    void Init(std::vector<std::string>* j, std::string l) {
        journal = j;
        label = std::move(l);
    }

protected:
    // With label "a", Awake adds "a:Awake".
    void Note(const char* moment) {
        if (journal) journal->push_back(label + ":" + moment);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Thrown after the note, so the journal still shows the failing update.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
};

}  // namespace testsupport
