/*
 * Simulates an advertising service whose answers are chosen from settings. Initialize, Load and
 * Show decide their outcome during the call, then queue the answer in pending_ with a delay;
 * BeginFrame takes the answers that are due, lets their state changes happen, and then calls the
 * listeners. The order of calls matters: a load can succeed only once the initialisation answer
 * has come due, and a show only once a load has put the placement in loaded_. The show on screen
 * is shared through showing_ and current_, which its completion, an early close or the loss of its
 * listener brings to an end.
 */
#include "engine/advertising/AdService.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// The match is case-sensitive and may sit anywhere in the id: "Android_Rewarded" counts,
// "android_rewarded" does not.
bool IsRewardedPlacement(const std::string& placementId) {
    return placementId.find("Rewarded") != std::string::npos;
}

// A null listener, one that is no engine object, and an engine object no shared_ptr owns all leave
// object_ expired, so tracked_ is false. tracked_ must be remembered here, because later an
// expired object_ alone could not tell a listener that has gone from one that was never tracked.
template <class Listener>
AdService::Held<Listener>::Held(Listener* listener) : raw_(listener) {
    if (const auto* object = dynamic_cast<const Object*>(listener)) object_ = object->weak_from_this();
    tracked_ = !object_.expired();
}

// An engine object can be marked destroyed while something still keeps its memory alive, so both
// the lock and IsDestroyed are checked. An untracked pointer is returned as it was given, which is
// why such a listener has to outlive its calls.
template <class Listener>
Listener* AdService::Held<Listener>::Get() const {
    if (tracked_) {
        const std::shared_ptr<const Object> alive = object_.lock();
        if (!alive || alive->IsDestroyed()) return nullptr;
    }
    return raw_;
}

namespace {

// Delivery to a held listener, skipped once it is gone.
template <class Listener>
std::function<void()> CallListener(const AdService::Held<Listener>& held, std::function<void(Listener&)> call) {
    // The holder is copied into the closure and asked at delivery, so a listener destroyed between
    // the request and the answer is skipped.
    return [held, call = std::move(call)] {
        if (Listener* listener = held.Get()) call(*listener);
    };
}

template <class Listener>
std::function<void()> CallListener(Listener* listener, std::function<void(Listener&)> call) {
    // Without a listener there is nothing to deliver, but the answer is still queued, so its state
    // change and its event happen all the same.
    if (!listener) return {};
    return CallListener(AdService::Held<Listener>(listener), std::move(call));
}

bool Offline() { return Application::InternetReachability() == NetworkReachability::NotReachable; }

// The entry for the n-th draw (from 0): the last one repeats.
template <class Outcome>
Outcome Draw(const std::vector<Outcome>& list, const std::vector<Outcome>& defaults, size_t n) {
    // With three entries, draws 0, 1, 2 and 5 give entries 0, 1, 2 and 2. The empty check has to
    // precede size() - 1, which would wrap around; with both lists empty the result is a default
    // outcome.
    const std::vector<Outcome>& from = list.empty() ? defaults : list;
    if (from.empty()) return {};
    return from[std::min(n, from.size() - 1)];
}

}  // namespace

// The draw counters are kept: after two draws for a placement, its next draw takes the third entry
// of the newly set list.
void AdService::Configure(AdServiceSettings settings) { settings_ = std::move(settings); }

bool AdService::IsSupported() const { return settings_.platformSupported && Application::IsMobilePlatform(); }

int AdService::LoadCalls(const std::string& placementId) const {
    // Looked up with find, since operator[] would add an entry for a placement merely asked about.
    auto it = loadCalls_.find(placementId);
    return it == loadCalls_.end() ? 0 : it->second;
}

int AdService::ShowCalls(const std::string& placementId) const {
    auto it = showCalls_.find(placementId);
    return it == showCalls_.end() ? 0 : it->second;
}

// The operation completes the facade's name: "Banner.Show" gives "Advertisement.Banner.Show called
// off the main thread".
void AdService::CheckMainThread(const char* operation) const {
    if (!Engine::Current().IsMainThread())
        throw std::logic_error(std::string("Advertisement.") + operation + " called off the main thread");
}

// Splits an answer in two: deliver calls the listener, while effect and the event form the
// service's own part. That part runs even when the listener is null or gone.
void AdService::Schedule(float delaySeconds, std::string what, std::function<void()> deliver,
                         std::function<void()> effect, Answer answer) {
    // Recorded with the service's own state change, on the main thread, as the callback goes out.
    std::function<void()> recorded = [this, effect = std::move(effect), what, answer = std::move(answer)] {
        if (effect) effect();
        Record(what, answer.placementId, answer.outcome);
    };
    // The closure above holds its own copy of what, so moving the string here does not empty the
    // name it records.
    pending_.Add(delaySeconds, std::move(what), std::move(deliver), std::move(recorded));
}

void AdService::Record(const std::string& what, const std::string& placementId, const std::string& outcome) {
    const Engine& engine = Engine::Current();
    const double now = engine.RealTime();
    events_.push_back({now, engine.FrameCount(), what, placementId, outcome});
    // The 51st event pushes out the oldest.
    if (events_.size() > kEventCapacity) events_.pop_front();
    // A new request clears the previous answer, so an empty outcome means that one is awaited.
    if (what == "Initialize") initializationOutcome_.clear();
    else if (what == "OnInitializationComplete" || what == "OnInitializationFailed") initializationOutcome_ = outcome;
    // Initialisation events carry no placement, and banner events are kept out of the load and
    // show activity. The rfind from position 0 is a prefix test.
    if (placementId.empty() || what.rfind("Banner.", 0) == 0) return;
    PlacementActivity& activity = activity_[placementId];
    if (what == "Load") {
        activity.loadAskedAt = now;
        // Only the outcome is cleared; the old answer time stays and, being earlier than the new
        // ask time, shows that the answer is still to come.
        activity.loadOutcome.clear();
    } else if (what == "OnUnityAdsAdLoaded" || what == "OnUnityAdsFailedToLoad") {
        activity.loadAnsweredAt = now;
        activity.loadOutcome = outcome;
    } else if (what == "Show") {
        activity.showAskedAt = now;
        activity.showOutcome.clear();
    } else if (what == "OnUnityAdsShowComplete" || what == "OnUnityAdsShowFailure") {
        activity.showEndedAt = now;
        activity.showOutcome = outcome;
    }
}

// Calling again is allowed and counted. A later failure does not take back an earlier success, as
// nothing here sets initialized_ to false.
void AdService::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) {
    CheckMainThread("Initialize");
    initializeCalls_++;
    gameId_ = gameId;
    testMode_ = testMode;
    Record("Initialize", "", "");
    // The reference captures are used only during this call; the queued closure copies the error
    // and the message, which must survive until delivery.
    auto fail = [&](float delay, AdInitializationError error, std::string message) {
        Schedule(delay, "OnInitializationFailed",
                 CallListener<AdInitializationListener>(listener, [error, message](AdInitializationListener& l) {
                     l.OnInitializationFailed(error, message);
                 }),
                 {}, {"", std::string(NameOf(error))});
    };
    // An unsupported platform or an empty id is answered without latency; the failures further
    // down wait as long as a success would.
    if (!IsSupported()) return fail(0, AdInitializationError::InternalError, "Advertisement is not supported on this platform");
    if (gameId.empty()) return fail(0, AdInitializationError::InvalidArgument, "The game id is empty");
    const float latency = settings_.initializationSeconds;
    if (Offline()) return fail(latency, AdInitializationError::InternalError, "No internet connection");
    if (settings_.initializationError) {
        const std::string message = settings_.initializationMessage.empty() ? "Initialization failed"
                                                                             : settings_.initializationMessage;
        return fail(latency, *settings_.initializationError, message);
    }
    // initialized_ changes when the answer comes due, not now, so a Load made during the latency
    // still fails with InitializeFailed.
    Schedule(latency, "OnInitializationComplete",
             CallListener<AdInitializationListener>(listener, [](AdInitializationListener& l) { l.OnInitializationComplete(); }),
             [this] { initialized_ = true; }, {"", "COMPLETE"});
}

AdLoadOutcome AdService::NextLoad(const std::string& placementId) {
    auto it = settings_.placements.find(placementId);
    const std::vector<AdLoadOutcome> none;
    // Counted per placement even when the default list is used, so two placements without lists of
    // their own each walk the defaults from the start.
    const size_t n = loadsDrawn_[placementId]++;
    return Draw(it == settings_.placements.end() ? none : it->second.loads, settings_.defaults.loads, n);
}

AdShowOutcome AdService::NextShow(const std::string& placementId) {
    auto it = settings_.placements.find(placementId);
    const std::vector<AdShowOutcome> none;
    const size_t n = showsDrawn_[placementId]++;
    return Draw(it == settings_.placements.end() ? none : it->second.shows, settings_.defaults.shows, n);
}

void AdService::Load(const std::string& placementId, AdLoadListener* listener) {
    CheckMainThread("Load");
    loadCalls_[placementId]++;
    Record("Load", placementId, "");
    auto fail = [&](float delay, AdLoadError error, std::string message) {
        Schedule(delay, "OnUnityAdsFailedToLoad",
                 CallListener<AdLoadListener>(listener, [placementId, error, message](AdLoadListener& l) {
                     l.OnUnityAdsFailedToLoad(placementId, error, message);
                 }),
                 {}, {placementId, std::string(NameOf(error))});
    };
    if (!initialized_) return fail(0, AdLoadError::InitializeFailed, "Advertisement is not initialized");
    if (placementId.empty()) return fail(0, AdLoadError::InvalidArgument, "The placement id is empty");
    const float latency = settings_.loadSeconds;
    if (Offline()) return fail(latency, AdLoadError::InternalError, "No internet connection");
    // Drawn only after the checks above, so a load refused or made offline uses up no entry of the
    // list.
    const AdLoadOutcome outcome = NextLoad(placementId);
    if (outcome.error) {
        const std::string message = *outcome.error == AdLoadError::NoFill ? "No fill for placement " + placementId
                                                                          : "Placement " + placementId + " failed to load";
        return fail(latency, *outcome.error, message);
    }
    // loaded_ is a set: loading a placement twice before showing it still allows one show, not
    // two.
    Schedule(latency, "OnUnityAdsAdLoaded",
             CallListener<AdLoadListener>(listener, [placementId](AdLoadListener& l) { l.OnUnityAdsAdLoaded(placementId); }),
             [this, placementId] { loaded_.insert(placementId); }, {placementId, "FILLED"});
}

void AdService::Show(const std::string& placementId, AdShowListener* listener) {
    CheckMainThread("Show");
    showCalls_[placementId]++;
    // Done before the showing_ check, or an ad whose listener has gone would make this show fail
    // with AlreadyShowing.
    DropAbandonedShow();
    Record("Show", placementId, "");
    // Taken once while the caller's pointer is valid, then copied into the start, click and
    // completion calls and into current_.
    const Held<AdShowListener> held(listener);
    auto fail = [&](AdShowError error, std::string message) {
        Schedule(0, "OnUnityAdsShowFailure",
                 CallListener<AdShowListener>(held, [placementId, error, message](AdShowListener& l) {
                     l.OnUnityAdsShowFailure(placementId, error, message);
                 }),
                 {}, {placementId, std::string(NameOf(error))});
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "Advertisement is not initialized");
    if (placementId.empty()) return fail(AdShowError::InvalidArgument, "The placement id is empty");
    // A show refused here or earlier returns before the erase below, so a loaded placement stays
    // loaded for another try.
    if (showing_) {
        refusedWhileShowing_++;
        return fail(AdShowError::AlreadyShowing, "An ad is already showing");
    }
    if (!loaded_.contains(placementId)) return fail(AdShowError::NotReady, "Placement " + placementId + " is not ready");
    // The loaded ad is used up by this show, whatever its outcome.
    loaded_.erase(placementId);
    const AdShowOutcome outcome = NextShow(placementId);
    // showing_ is still false on this path, so another loaded placement can be shown straight
    // away, while this one needs a new load.
    if (outcome.error) return fail(*outcome.error, "Placement " + placementId + " could not be shown");
    // Set now rather than when the start is delivered, so a second Show in the same frame is
    // refused.
    showing_ = true;
    current_.placementId = placementId;
    current_.listener = held;
    // Get() returns nullptr both for no listener and for one that has gone; this flag lets
    // ShowingNow keep an ad shown without a listener.
    current_.listenerGiven = listener != nullptr;
    current_.endsAt = Engine::Current().RealTime() + static_cast<double>(settings_.showSeconds);
    current_.closed = false;
    Schedule(0, "OnUnityAdsShowStart",
             CallListener<AdShowListener>(held, [placementId](AdShowListener& l) { l.OnUnityAdsShowStart(placementId); }),
             {}, {placementId, ""});
    for (int i = 0; i < outcome.clicks; i++)
        Schedule(0, "OnUnityAdsShowClick",
                 CallListener<AdShowListener>(held, [placementId](AdShowListener& l) { l.OnUnityAdsShowClick(placementId); }),
                 {}, {placementId, ""});
    ScheduleCompletion(outcome.state, settings_.showSeconds);
}

// Adds to pending_ directly instead of through Schedule, because the sequence number is needed to
// cancel the completion when the ad is closed or given up.
void AdService::ScheduleCompletion(AdShowCompletionState state, float delaySeconds) {
    const std::string placementId = current_.placementId;
    std::function<void()> deliver = CallListener<AdShowListener>(
        current_.listener, [placementId, state](AdShowListener& l) { l.OnUnityAdsShowComplete(placementId, state); });
    current_.completionSequence = pending_.Add(delaySeconds, "OnUnityAdsShowComplete", std::move(deliver),
                                               [this, placementId, state] {
                                                   // Cleared before the listener is called, so on the
                                                   // main thread OnUnityAdsShowComplete can already
                                                   // show another loaded placement.
                                                   showing_ = false;
                                                   lastCompleted_ = {placementId, state, Engine::Current().RealTime(),
                                                                     IsRewardedPlacement(placementId)};
                                                   Record("OnUnityAdsShowComplete", placementId,
                                                          std::string(NameOf(state)));
                                               });
}

bool AdService::ShowingNow() const {
    // A show whose listener has gone is off the screen already, though the next frame tidies up.
    return showing_ && (current_.listener.Get() || !current_.listenerGiven);
}

bool AdService::DropAbandonedShow() {
    if (!showing_ || ShowingNow()) return false;
    // With the completion cancelled, neither lastCompleted_ nor the events report an end for this
    // show. Start or click calls still queued are left there; their holder skips the missing
    // listener.
    pending_.Cancel(current_.completionSequence);
    showing_ = false;
    Log::Warning("Advertisement: the ad " + current_.placementId + " is taken off the screen: its show was given up");
    return true;
}

AdService::FullscreenState AdService::Fullscreen() const {
    FullscreenState state;
    if (!ShowingNow()) return state;
    state.showing = true;
    state.placementId = current_.placementId;
    // An ad ending at 12.0 has 1.5 seconds left at 10.5. The floor of zero covers the time between
    // endsAt and the frame that delivers the completion.
    state.secondsLeft = static_cast<float>(std::max(0.0, current_.endsAt - Engine::Current().RealTime()));
    state.rewarded = IsRewardedPlacement(current_.placementId);
    state.skippable = !state.rewarded && !current_.closed;
    return state;
}

// Closing swaps the pending completion for a skipped one: a 15-second ad closed after 4 seconds
// completes at the next frame. False means nothing was closed: no ad, a rewarded one, one closed
// already, or one just taken down because its listener had gone.
bool AdService::CloseFullscreen() {
    CheckMainThread("CloseFullscreen");
    if (DropAbandonedShow()) return false;
    const FullscreenState state = Fullscreen();
    if (!state.showing || !state.skippable) return false;
    // The new completion is added only if the old one was still there to cancel, so a show does
    // not complete twice.
    if (!pending_.Cancel(current_.completionSequence)) return false;
    ScheduleCompletion(AdShowCompletionState::Skipped, 0);
    current_.endsAt = Engine::Current().RealTime();
    // showing_ stays true until the skipped completion is delivered, so until then the ad is
    // reported with no time left and not skippable, and a new Show is refused.
    current_.closed = true;
    return true;
}

void AdService::SetBannerPosition(BannerPosition position) {
    CheckMainThread("Banner.SetPosition");
    banner_.position = position;
}

void AdService::ShowBanner(const std::string& placementId) {
    CheckMainThread("Banner.Show");
    if (!initialized_) {
        Log::Warning("Advertisement: the banner " + placementId + " is not shown: not initialized");
        return;
    }
    // There is a single banner: showing another placement replaces the current one without
    // recording a hide.
    banner_.placementId = placementId;
    banner_.showing = true;
    Record("Banner.Show", placementId, "");
}

void AdService::HideBanner(bool destroy) {
    CheckMainThread("Banner.Hide");
    // Recorded before the id is cleared, so the destroy event still names its banner.
    Record(destroy ? "Banner.Destroy" : "Banner.Hide", banner_.placementId, "");
    banner_.showing = false;
    if (destroy) banner_.placementId.clear();
}

// Runs once per frame and makes the delivery step for the whole service. Requests a listener makes
// during delivery go into pending_, not into the batch already taken, so they are answered in a
// later frame at the earliest.
void AdService::BeginFrame() {
    DropAbandonedShow();
    if (pending_.Size() == 0) return;
    // The service's own state changes come first (TakeDue makes them), so that a listener asking
    // it about the placement or the initialisation sees what the callback reports.
    std::vector<DeferredCalls::Call> due = pending_.TakeDue();
    if (due.empty()) return;
#if !defined(THRONE_NO_WORKER_THREADS)
    if (settings_.callbackThread == AdServiceSettings::CallbackThread::Worker) {
        std::vector<std::string> errors;
        // The main thread waits for the worker: the listeners run on another thread, yet the frame
        // goes on only once the batch has been delivered.
        std::thread worker([this, &due, &errors] { errors = pending_.RunAll(due); });
        // The worker uses due and errors by reference, so both must outlive it; after the join the
        // main thread can read the errors and log them itself. A listener that calls Load or Show
        // from the worker gets the std::logic_error of CheckMainThread.
        worker.join();
        for (const std::string& line : errors) Log::Error(line);
        return;
    }
#endif
    for (const std::string& line : pending_.RunAll(due)) Log::Error(line);
}

// The members of Held are defined in this source file, so each listener type used elsewhere needs
// its instantiation here, or linking fails.
template class AdService::Held<AdInitializationListener>;
template class AdService::Held<AdLoadListener>;
template class AdService::Held<AdShowListener>;

}  // namespace engine
