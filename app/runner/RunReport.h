#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace runner {

// The summary a run leaves for a bot or a person (--report FILE), a JSON object:
//   "scene", "buildIndex"  the active scene at the end of the run
//   "frame"                frames run
//   "screens"              paths of the shown top-level UI screens: the active children of the
//                          root objects that carry a Canvas, in scene order
//   "labels"               the texts of the shown labels on those screens, in the same order
//   "timeScale"            the global time scale
//   "prefs"                the preference store's game keys that have been written, by key
//   "bodies"               where the shown things that move stand: the active objects with a
//                          Rigidbody that is not kinematic, a clip that moves them (doors,
//                          gates) or a NavMeshAgent (kings, soldiers), [x, y, z] by object path
//   "camera"               the main camera: "position" [x, y, z] and "forward" [x, y, z]
//   "buttons"              the shown buttons as laid out on the engine's screen size: "path",
//                          "text" (its label), "rect" [left, top, width, height] in pixels from the
//                          screen's top left, "interactable"
//   "errors"               error lines the engine logged
// Capture() reads the engine's state and must run while the engine exists; the error count is
// added by Write(), after the engine is gone, so errors of the objects' last moments count too.
// Main thread only.
class RunReport {
public:
    void Capture(int frames);
    // Throws std::runtime_error naming the file when it cannot be written.
    void Write(const std::filesystem::path& file, int errors);

    const nlohmann::ordered_json& Json() const { return json_; }

private:
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};

}  // namespace runner
