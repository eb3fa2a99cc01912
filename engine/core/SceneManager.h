#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A background scene load. Progress rises from 0 toward 0.9 while the scene loads, holds at 0.9
// while activation is not allowed, and becomes 1 when the scene has been activated (IsDone).
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    int SceneIndex() const { return sceneIndex_; }

private:
    friend class Engine;
    int sceneIndex_ = 0;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    bool IsValid() const { return buildIndex >= 0; }
};

// The build list and scene changes. Scene changes take effect at the start of the next frame.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Appends a scene to the build list; returns its build index. The builder creates its objects.
    static int AddScene(const std::string& name, Builder builder);
    static void ClearBuildList();
    static int SceneCountInBuildSettings();
    static SceneInfo GetActiveScene();
    static SceneInfo GetSceneByBuildIndex(int index);
    // Loads the scene at the start of the next frame. An index outside the build list is refused
    // with an error line.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Loads in the background over several frames (see AsyncOperation).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // How many frames a background load takes to reach 0.9 (default 10).
    static void SetBackgroundLoadFrames(int frames);
};

}  // namespace engine
