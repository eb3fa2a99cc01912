/*
 * Turns a requested scene change into a build index and carries it out at once or through a
 * coroutine. TargetOf() holds the index arithmetic for UiLoadScene() and the restart, next and
 * previous operations, while Start() works out its own next index. FncLoadScene() is where the two
 * ways part: one runs LoadInBackground(), which polls the load once a frame and feeds the progress
 * display, the other calls the scene manager directly. The coroutines read their settings from
 * members, so TargetSceneId has to be set before LoadAfterDelay() resumes.
 */
#include "scenes/SceneLoader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Register.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace VeltoAdScripts {

namespace {
constexpr const char* kTemplateName = "SceneLoader_Ads";
constexpr int kMainMenu = 1;
}  // namespace

SceneLoader* SceneLoader::Instance() {
    // The search runs only while the held reference gives no object, and the template is used only
    // when the search finds nothing, so an existing loader is preferred to a new one.
    if (!instance->Get()) {
        SceneLoader* found = engine::GameObject::FindObjectOfType<SceneLoader>();
        if (!found) found = InstantiateFromTemplate();
        instance = found;
    }
    return instance->Get();
}

SceneLoader* SceneLoader::InstantiateFromTemplate() {
    std::shared_ptr<engine::ObjectTemplate> loaderTemplate = engine::Resources::LoadTemplate(kTemplateName);
    if (!loaderTemplate) throw engine::MissingReferenceError(std::string("There is no template '") + kTemplateName + "'");
    engine::GameObject* copy = engine::Resources::Instantiate(*loaderTemplate);
    // A missing copy and a copy without the component end in the same null check, so the caller
    // gets a loader or an exception.
    SceneLoader* loader = copy ? copy->GetComponent<SceneLoader>() : nullptr;
    if (!loader) throw engine::MissingReferenceError(std::string("The template '") + kTemplateName + "' made no SceneLoader");
    return loader;
}

std::optional<int> SceneLoader::TargetOf(EnumSceneLoadingMethods loadMethod, int sceneId) {
    const int i = engine::SceneManager::GetActiveScene().buildIndex;
    const int n = engine::SceneManager::SceneCountInBuildSettings();
    switch (loadMethod) {
        case EnumSceneLoadingMethods::FncLoadScene: return sceneId;
        case EnumSceneLoadingMethods::FncRestartScene: return i;
        // With 5 scenes in the build, index 3 leads to 4; index 4 has no successor, as 5 < 5
        // fails, and leads to 1.
        case EnumSceneLoadingMethods::FncLoadNextScene: return i + 1 < n ? i + 1 : kMainMenu;
        // Index 3 leads to 2; from 2, 1 or 0 the test fails and the result is 1.
        case EnumSceneLoadingMethods::FncLoadPrevScene: return i - 1 >= 2 ? i - 1 : kMainMenu;
        default: return std::nullopt;
    }
}

void SceneLoader::FncLoadScene(int id, bool isSyncLoad, bool activateScene) {
    allowSceneActivationAfterLoad = activateScene;
    if (isSyncLoad) {
        StartCoroutine(LoadInBackground(id));
        return;
    }
    // The canvas is tested as well as ShowUI because SetLoadingScreen() throws on an unassigned
    // one.
    if (ShowUI && Ui.CnvLoading) SetLoadingScreen(false);
    engine::SceneManager::LoadScene(id);
}

void SceneLoader::UiLoadScene(EnumSceneLoadingMethods loadMethod, int sceneId) {
    if (ShowUI && Ui.CnvLoading) SetLoadingScreen(true);
    const std::optional<int> target = TargetOf(loadMethod, sceneId);
    if (!target) return;
    FncLoadScene(*target, true, true);
}

void SceneLoader::FncRestartScene() {
    // The dereference needs no check, since TargetOf() has an index for this method whatever the
    // scene. The 0 is a filler: sceneId is read for FncLoadScene alone.
    engine::SceneManager::LoadScene(*TargetOf(EnumSceneLoadingMethods::FncRestartScene, 0));
}

void SceneLoader::FncLoadNextScene() {
    engine::SceneManager::LoadScene(*TargetOf(EnumSceneLoadingMethods::FncLoadNextScene, 0));
}

void SceneLoader::FncLoadPrevScene() {
    engine::SceneManager::LoadScene(*TargetOf(EnumSceneLoadingMethods::FncLoadPrevScene, 0));
}

void SceneLoader::FncLoadMainMenuFromSplash(bool) {
    if (engine::SceneManager::GetActiveScene().buildIndex == 0) engine::SceneManager::LoadScene(kMainMenu);
}

void SceneLoader::Start() {
    if (!AutoLoadNextScene) return;
    allowSceneActivationAfterLoad = AllowSceneActivationAfterLoad;
    if (ShowUI && Ui.CnvLoading) SetLoadingScreen(true);
    const int next = engine::SceneManager::GetActiveScene().buildIndex + 1;
    // LoadAfterDelay() takes no argument and reads the index from this member after its wait.
    TargetSceneId = next;
    if (SceneLoadDelay > 0) {
        StartCoroutine(LoadAfterDelay());
    } else {
        FncLoadScene(next, SyncLoad, true);
    }
}

engine::Routine SceneLoader::LoadAfterDelay() {
    co_await engine::WaitForSeconds(SceneLoadDelay);
    FncLoadScene(TargetSceneId, SyncLoad, true);
}

engine::Routine SceneLoader::LoadInBackground(int sceneId) {
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneId);
    // Refused (an index outside the build list): the scene manager has reported it. The loading
    // screen would otherwise stay up over a scene that is not going anywhere.
    if (!load) {
        if (ShowUI && Ui.CnvLoading) SetLoadingScreen(false);
        co_return;
    }
    load->SetAllowSceneActivation(true);
    while (!load->IsDone()) {
        // Yielding lets the engine go on with the frame and the load; without it this loop would
        // hold the main thread.
        co_await engine::NextFrame();
        // The scene manager holds at 0.9 until activation; that shows as a full bar.
        progress = std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f);
        if (ShowUI) ShowProgress();
        if (allowSceneActivationAfterLoad) load->SetAllowSceneActivation(true);
    }
    if (ShowUI) SetLoadingScreen(false);
}

void SceneLoader::ShowProgress() {
    if (engine::Slider* slider = Ui.SdrProgressBar.Get()) slider->SetValue(progress);
    if (engine::Image* bar = Ui.ImgBarFg.Get()) bar->SetFillAmount(progress);
    if (engine::Text* text = Ui.TxtProgress.Get()) text->text = engine::ShortestText(progress);
}

// Throws engine::MissingReferenceError when the canvas is not assigned.
void SceneLoader::SetLoadingScreen(bool shown) { Ui.CnvLoading->SetEnabled(shown); }

// Being the initialiser of a static member, this lambda may name the private fields it registers,
// which one at namespace scope could not.
const bool SceneLoader::registered_ = [] {
    engine::RegisterRecord<ClsUI>("VeltoAdScripts.SceneLoader.ClsUI")
        .Field("CnvLoading", &ClsUI::CnvLoading)
        .Field("ImgBarFg", &ClsUI::ImgBarFg)
        .Field("SdrProgressBar", &ClsUI::SdrProgressBar)
        .Field("TxtProgress", &ClsUI::TxtProgress);
    engine::RegisterComponent<SceneLoader>("VeltoAdScripts.SceneLoader")
        .Field("AutoLoadNextScene", &SceneLoader::AutoLoadNextScene)
        .Field("SyncLoad", &SceneLoader::SyncLoad)
        .Field("AllowSceneActivationAfterLoad", &SceneLoader::AllowSceneActivationAfterLoad)
        .Field("allowSceneActivationAfterLoad", &SceneLoader::allowSceneActivationAfterLoad)
        .Field("TargetSceneId", &SceneLoader::TargetSceneId)
        .Field("SceneLoadDelay", &SceneLoader::SceneLoadDelay)
        .Field("ShowUI", &SceneLoader::ShowUI)
        .Field("Ui", &SceneLoader::Ui)
        .Field("progress", &SceneLoader::progress)
        .Operation("FncRestartScene", &SceneLoader::FncRestartScene)
        .Operation("FncLoadNextScene", &SceneLoader::FncLoadNextScene)
        .Operation("FncLoadPrevScene", &SceneLoader::FncLoadPrevScene)
        .Operation("FncLoadMainMenuFromSplash", &SceneLoader::FncLoadMainMenuFromSplash);
    return true;
}();

}  // namespace VeltoAdScripts

