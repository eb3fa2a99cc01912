#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/advertising/AdListeners.h"
#include "engine/advertising/AdServiceSettings.h"
#include "engine/advertising/BannerPosition.h"
#include "engine/core/DeferredCalls.h"
#include "engine/core/Engine.h"

namespace engine {

// Whether a placement gives a reward for watching to the end: its id names "Rewarded"
// ("Android_Rewarded").
bool IsRewardedPlacement(const std::string& placementId);

// The test-mode advertising service: it behaves as the network's SDK does, with outcomes set by
// AdServiceSettings. Initialisation and loads complete after a latency in real time; a show
// starts on the next frame and completes after the show time; a shown ad is used up and must be
// loaded again. Callbacks never run inside the call that asked for them: they are delivered at
// the start of the first frame whose real time has reached them, on the main thread, or on a
// worker thread while the main thread waits for it (so a frame sees each batch complete), each
// inside the error boundary of DeferredCalls. The service keeps no listener by a raw pointer past
// the call that gave it: a listener that is an engine object is held by a weak reference and is
// not called once destroyed; a full-screen ad whose show listener is destroyed (the game has
// given that show up) is taken off the screen at once, and its remaining callbacks are dropped.
// One per Engine (Engine::GetSystem<AdService>(); the Advertisement facade uses it).
// Main thread only: a call from another thread is refused with std::logic_error.
class AdService : public EngineSystem {
public:
    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        std::string placementId;  // the banner last shown; empty once destroyed
        bool showing = false;
    };

    // The full-screen ad on screen, for the desktop player's test ad screen. A rewarded placement
    // (its id names "Rewarded") cannot be skipped; any other may be closed at once.
    struct FullscreenState {
        bool showing = false;
        std::string placementId;
        float secondsLeft = 0;  // real seconds until it completes
        bool rewarded = false;
        bool skippable = false;
    };
    // The last show that completed (its placement, how, and when in real seconds); empty
    // placementId before the first.
    struct CompletedShow {
        std::string placementId;
        AdShowCompletionState state = AdShowCompletionState::Unknown;
        double realTime = 0;
        bool rewarded = false;
    };

    // One thing asked of the service or answered by it, for the ad inspector: a request
    // ("Initialize", "Load", "Show", "Banner.Show", "Banner.Hide", "Banner.Destroy") or a callback
    // as it is delivered ("OnUnityAdsAdLoaded", ...), with its placement (empty for
    // initialisation) and outcome ("FILLED", "NO_FILL", "COMPLETED", ...; empty when it has none).
    struct Event {
        double realTime = 0;  // seconds of real time
        uint64_t frame = 0;
        std::string what;
        std::string placementId;
        std::string outcome;
    };
    // The last load and show of one placement. Times are seconds of real time, negative while
    // there is none; an answer time before the ask time means the answer is still awaited.
    struct PlacementActivity {
        double loadAskedAt = -1;
        double loadAnsweredAt = -1;
        std::string loadOutcome;  // "FILLED" or the load error's name
        double showAskedAt = -1;
        double showEndedAt = -1;
        std::string showOutcome;  // the completion state's name, or the show error's name
    };
    // How many events Events() keeps, the latest last.
    static constexpr size_t kEventCapacity = 50;

    // Outcomes of calls made from now on; calls already answered keep theirs.
    void Configure(AdServiceSettings settings);
    const AdServiceSettings& Settings() const { return settings_; }

    bool IsSupported() const;
    bool IsInitialized() const { return initialized_; }
    void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener);
    void Load(const std::string& placementId, AdLoadListener* listener);
    void Show(const std::string& placementId, AdShowListener* listener);
    void SetBannerPosition(BannerPosition position);
    // Shows the banner placement (before initialisation nothing is shown, with a warning).
    void ShowBanner(const std::string& placementId);
    // Hides the banner; destroy also drops it, so the next show creates it again.
    void HideBanner(bool destroy);

    // What was asked of the service, for tests and the runner.
    int InitializeCalls() const { return initializeCalls_; }
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    int LoadCalls(const std::string& placementId) const;
    int ShowCalls(const std::string& placementId) const;
    // Show calls refused because another full-screen ad was on screen (ALREADY_SHOWING).
    int ShowsRefusedWhileShowing() const { return refusedWhileShowing_; }
    bool IsLoaded(const std::string& placementId) const { return loaded_.contains(placementId); }
    bool IsShowingFullscreen() const { return ShowingNow(); }
    const BannerState& Banner() const { return banner_; }
    size_t PendingCallbacks() const { return pending_.Size(); }
    FullscreenState Fullscreen() const;
    const CompletedShow& LastCompletedShow() const { return lastCompleted_; }
    // The last kEventCapacity requests and delivered callbacks, oldest first.
    const std::deque<Event>& Events() const { return events_; }
    // Per placement asked for so far, by name.
    const std::map<std::string, PlacementActivity>& Activity() const { return activity_; }
    // How the last initialisation was answered: "" while none was asked or it is awaited,
    // "COMPLETE" or the error's name.
    const std::string& InitializationOutcome() const { return initializationOutcome_; }
    // The viewer closes the ad on screen: when it may be skipped, its completion (SKIPPED) is
    // delivered at the start of the next frame instead of at the end of the show time. Returns
    // whether the ad was closed.
    bool CloseFullscreen();

    // Delivers the callbacks that are due.
    void BeginFrame() override;

    // A listener as the service holds it: the pointer, and for an engine object a weak reference
    // that tells when it has gone (taken while the caller's pointer is surely valid).
    template <class Listener>
    class Held {
    public:
        Held() = default;
        explicit Held(Listener* listener);
        // The listener, or nullptr once an engine-object listener is destroyed (or for none).
        Listener* Get() const;

    private:
        Listener* raw_ = nullptr;
        std::weak_ptr<const Object> object_;
        bool tracked_ = false;
    };

private:
    void CheckMainThread(const char* operation) const;
    // answer: the placement and outcome the inspector records when the callback is delivered.
    struct Answer {
        std::string placementId;
        std::string outcome;
    };
    void Schedule(float delaySeconds, std::string what, std::function<void()> deliver,
                  std::function<void()> effect = {}, Answer answer = {});
    // Adds an event, and for a load or show answer updates the placement's activity.
    void Record(const std::string& what, const std::string& placementId, const std::string& outcome);
    void ScheduleCompletion(AdShowCompletionState state, float delaySeconds);
    AdLoadOutcome NextLoad(const std::string& placementId);
    AdShowOutcome NextShow(const std::string& placementId);
    // Takes down the ad on screen when its listener has gone; true when it did.
    bool DropAbandonedShow();
    bool ShowingNow() const;

    AdServiceSettings settings_;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, int> loadCalls_;
    std::map<std::string, int> showCalls_;
    int refusedWhileShowing_ = 0;
    // Outcomes taken from the settings' lists so far; calls refused earlier take none.
    std::map<std::string, size_t> loadsDrawn_;
    std::map<std::string, size_t> showsDrawn_;
    std::set<std::string> loaded_;
    bool showing_ = false;
    // The show on screen: its listener and the completion callback it waits for.
    struct CurrentShow {
        std::string placementId;
        Held<AdShowListener> listener;
        bool listenerGiven = false;
        uint64_t completionSequence = 0;
        double endsAt = 0;  // real time
        bool closed = false;  // the viewer closed it; its completion is on its way
    };
    CurrentShow current_;
    CompletedShow lastCompleted_;
    BannerState banner_;
    DeferredCalls pending_{"Advertisement"};
    std::deque<Event> events_;
    std::map<std::string, PlacementActivity> activity_;
    std::string initializationOutcome_;
};

}  // namespace engine
