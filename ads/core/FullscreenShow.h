#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ads/core/AdShowResults.h"
#include "ads/core/MulticastCallback.h"
#include "engine/advertising/AdListeners.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace VeltoAdScripts {

class AdsManager;

// Names one full-screen show of the application run: ids count up from 1 and are never used again
// in the run, so an answer that carries an old id cannot reach a later show. 0 is none.
struct ShowId {
    uint64_t value = 0;

    bool IsNone() const { return value == 0; }
    friend bool operator==(const ShowId&, const ShowId&) = default;
};

// The full-screen ad types a show request is made for.
enum class FullscreenKind : int32_t { Interstitial = 0, InterstitialSplash = 1, Rewarded = 2 };
const char* NameOf(FullscreenKind kind);

// One full-screen show, from the moment the ads manager accepts its request to its end: its kind,
// its requester's callback, and its own listener, the one the SDK is handed. Every SDK answer
// reaches the manager's main thread with the show's id, and the manager acts on it only while
// this is the show on screen: a repeated, late or foreign answer changes nothing. The manager
// owns the show; the SDK holds it by a weak reference. Once ended it is destroyed (a reference to
// it reads as none), and nothing of it is called again.
class FullscreenShow : public engine::Object, public engine::AdShowListener {
  public:
    enum class Stage {
        Accepted,  // the overlay is up and an ad ready; the SDK is asked next
        Waiting,   // the overlay is down: waiting for a load, or for a retry of a scene change
        Showing,   // handed to the SDK, which may or may not have started it yet
        Ended,
    };

    FullscreenShow(AdsManager& manager, ShowId id, FullscreenKind kind);

    ShowId Id() const { return id_; }
    FullscreenKind Kind() const { return kind_; }
    Stage GetStage() const { return stage_; }
    // The placement handed to the SDK; empty before.
    const std::string& PlacementId() const { return placementId_; }
    bool Started() const { return started_; }
    // When waiting: for a load (false: for a retry).
    bool WaitsForLoad() const { return waitsForLoad_; }
    // Whether the requester's callback is the subscriber named by the key (a handler names itself
    // and its result operation).
    bool CallbackIs(const SubscriberKey& key) const { return onClosed_.Is(key) || onResult_.Is(key); }

    // The SDK's answers for this show. Any thread: each is handed to the manager's main thread.
    void OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                               const std::string& message) override;
    void OnUnityAdsShowStart(const std::string& placementId) override;
    void OnUnityAdsShowClick(const std::string& placementId) override;
    void OnUnityAdsShowComplete(const std::string& placementId,
                                engine::AdShowCompletionState state) override;

  private:
    friend class AdsManager;

    void End();

    engine::Ref<AdsManager> manager_;
    ShowId id_;
    FullscreenKind kind_;
    Stage stage_ = Stage::Accepted;
    std::string placementId_;
    bool started_ = false;
    bool waitsForLoad_ = false;
    // The requester's callback: an interstitial's close, a rewarded ad's result. Called at most
    // once, at the show's end.
    MulticastCallback<> onClosed_;
    MulticastCallback<AdShowResults> onResult_;
    // The show's deadline while handed to the SDK, a routine hosted by the manager.
    std::optional<engine::RoutineHandle> deadline_;
};

}  // namespace VeltoAdScripts
