#pragma once

#include <optional>

#include "ads/core/EnumSceneLoadingMethods.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/routines/Routine.h"

namespace engine {
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace VeltoAdScripts {

// Changes scenes by build index: at once, or in the background behind an optional loading screen
// that shows the progress. Next, previous and restart never go back to the splash scene (index 0):
// next wraps to index 1 after the last scene, previous stops at index 1. Scene indices are passed
// to the scene manager as they are. Main thread only.
class SceneLoader : public engine::Component {
public:
    // The loading screen's parts; each may be left unassigned.
    class ClsUI {
    public:
        using IsDesignerRecord = void;

        // Shown and hidden by enabling and disabling it.
        engine::Ref<engine::Canvas> CnvLoading;
        engine::Ref<engine::Image> ImgBarFg;
        engine::Ref<engine::Slider> SdrProgressBar;
        engine::Ref<engine::Text> TxtProgress;
    };

    static inline engine::RunStatic<engine::Ref<SceneLoader>> instance;

    // Load the next scene once this loader's scene has started.
    bool AutoLoadNextScene = false;
    // The automatic load's method: true the background load with the loading screen, false the
    // immediate load.
    bool SyncLoad = false;

private:
    bool AllowSceneActivationAfterLoad = true;
    // While set, a background load allows activation of the new scene again every frame.
    bool allowSceneActivationAfterLoad = true;

public:
    // The build index of the delayed automatic load.
    int32_t TargetSceneId = 1;
    // Seconds of game time before the automatic load.
    float SceneLoadDelay = 0;
    bool ShowUI = false;
    ClsUI Ui;

private:
    // The last progress shown, 0 to 1.
    float progress = 0;

public:
    // The first loader among the loaded scenes' objects, else one created from the template
    // "SceneLoader_Ads". Not kept across scene loads.
    static SceneLoader* Instance();

    // isSyncLoad true: background load with the loading screen; false: immediate load (hiding the
    // loading screen first when it is used).
    void FncLoadScene(int id, bool isSyncLoad, bool activateScene);
    // Shows the loading screen, works out the target by loadMethod and loads it in the background.
    // With None nothing loads and the screen stays shown.
    void UiLoadScene(EnumSceneLoadingMethods loadMethod, int sceneId);
    void FncRestartScene();
    void FncLoadNextScene();
    void FncLoadPrevScene();
    // From the splash scene (index 0) loads index 1 at once; elsewhere nothing. async is not used.
    void FncLoadMainMenuFromSplash(bool async);

protected:
    void Start() override;

private:
    // The target of a load method from the active scene; none for None and unknown methods.
    static std::optional<int> TargetOf(EnumSceneLoadingMethods loadMethod, int sceneId);
    // The loader of a new copy of the template; throws when there is no such template.
    static SceneLoader* InstantiateFromTemplate();
    engine::Routine LoadInBackground(int sceneId);
    engine::Routine LoadAfterDelay();
    void ShowProgress();
    void SetLoadingScreen(bool shown);

    static const bool registered_;
};

}  // namespace VeltoAdScripts
