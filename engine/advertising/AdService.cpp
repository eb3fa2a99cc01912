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

bool IsRewardedPlacement(const std::string& placementId) {
    return placementId.find("Rewarded") != std::string::npos;
}

namespace {

// Delivery to a listener that is an engine object is skipped once the object is gone.
template <class Listener>
std::function<void()> CallListener(Listener* listener, std::function<void(Listener&)> call) {
    if (!listener) return {};
    std::weak_ptr<const Object> tracked;
    if (const auto* object = dynamic_cast<const Object*>(listener)) tracked = object->weak_from_this();
    const bool isTracked = !tracked.expired();
    return [listener, tracked = std::move(tracked), isTracked, call = std::move(call)] {
        if (isTracked) {
            const std::shared_ptr<const Object> alive = tracked.lock();
            if (!alive || alive->IsDestroyed()) return;
        }
        call(*listener);
    };
}

bool Offline() { return Application::InternetReachability() == NetworkReachability::NotReachable; }

// The entry for the n-th draw (from 0): the last one repeats.
template <class Outcome>
Outcome Draw(const std::vector<Outcome>& list, const std::vector<Outcome>& defaults, size_t n) {
    const std::vector<Outcome>& from = list.empty() ? defaults : list;
    if (from.empty()) return {};
    return from[std::min(n, from.size() - 1)];
}

}  // namespace

void AdService::Configure(AdServiceSettings settings) { settings_ = std::move(settings); }

bool AdService::IsSupported() const { return settings_.platformSupported && Application::IsMobilePlatform(); }

int AdService::LoadCalls(const std::string& placementId) const {
    auto it = loadCalls_.find(placementId);
    return it == loadCalls_.end() ? 0 : it->second;
}

int AdService::ShowCalls(const std::string& placementId) const {
    auto it = showCalls_.find(placementId);
    return it == showCalls_.end() ? 0 : it->second;
}

void AdService::CheckMainThread(const char* operation) const {
    if (!Engine::Current().IsMainThread())
        throw std::logic_error(std::string("Advertisement.") + operation + " called off the main thread");
}

void AdService::Schedule(float delaySeconds, std::string what, std::function<void()> deliver,
                         std::function<void()> effect) {
    const Engine& engine = Engine::Current();
    Pending p;
    p.due = engine.RealTime() + static_cast<double>(delaySeconds);
    p.issuedFrame = engine.FrameCount();
    p.sequence = ++sequence_;
    p.effect = std::move(effect);
    p.deliver = std::move(deliver);
    p.what = std::move(what);
    pending_.push_back(std::move(p));
}

void AdService::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) {
    CheckMainThread("Initialize");
    initializeCalls_++;
    gameId_ = gameId;
    testMode_ = testMode;
    auto fail = [&](float delay, AdInitializationError error, std::string message) {
        Schedule(delay, "OnInitializationFailed",
                 CallListener<AdInitializationListener>(listener, [error, message](AdInitializationListener& l) {
                     l.OnInitializationFailed(error, message);
                 }));
    };
    if (!IsSupported()) return fail(0, AdInitializationError::InternalError, "Advertisement is not supported on this platform");
    if (gameId.empty()) return fail(0, AdInitializationError::InvalidArgument, "The game id is empty");
    const float latency = settings_.initializationSeconds;
    if (Offline()) return fail(latency, AdInitializationError::InternalError, "No internet connection");
    if (settings_.initializationError) {
        const std::string message = settings_.initializationMessage.empty() ? "Initialization failed"
                                                                             : settings_.initializationMessage;
        return fail(latency, *settings_.initializationError, message);
    }
    Schedule(latency, "OnInitializationComplete",
             CallListener<AdInitializationListener>(listener, [](AdInitializationListener& l) { l.OnInitializationComplete(); }),
             [this] { initialized_ = true; });
}

AdLoadOutcome AdService::NextLoad(const std::string& placementId) {
    auto it = settings_.placements.find(placementId);
    const std::vector<AdLoadOutcome> none;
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
    auto fail = [&](float delay, AdLoadError error, std::string message) {
        Schedule(delay, "OnUnityAdsFailedToLoad",
                 CallListener<AdLoadListener>(listener, [placementId, error, message](AdLoadListener& l) {
                     l.OnUnityAdsFailedToLoad(placementId, error, message);
                 }));
    };
    if (!initialized_) return fail(0, AdLoadError::InitializeFailed, "Advertisement is not initialized");
    if (placementId.empty()) return fail(0, AdLoadError::InvalidArgument, "The placement id is empty");
    const float latency = settings_.loadSeconds;
    if (Offline()) return fail(latency, AdLoadError::InternalError, "No internet connection");
    const AdLoadOutcome outcome = NextLoad(placementId);
    if (outcome.error) {
        const std::string message = *outcome.error == AdLoadError::NoFill ? "No fill for placement " + placementId
                                                                          : "Placement " + placementId + " failed to load";
        return fail(latency, *outcome.error, message);
    }
    Schedule(latency, "OnUnityAdsAdLoaded",
             CallListener<AdLoadListener>(listener, [placementId](AdLoadListener& l) { l.OnUnityAdsAdLoaded(placementId); }),
             [this, placementId] { loaded_.insert(placementId); });
}

void AdService::Show(const std::string& placementId, AdShowListener* listener) {
    CheckMainThread("Show");
    showCalls_[placementId]++;
    auto fail = [&](AdShowError error, std::string message) {
        Schedule(0, "OnUnityAdsShowFailure",
                 CallListener<AdShowListener>(listener, [placementId, error, message](AdShowListener& l) {
                     l.OnUnityAdsShowFailure(placementId, error, message);
                 }));
    };
    if (!initialized_) return fail(AdShowError::NotInitialized, "Advertisement is not initialized");
    if (placementId.empty()) return fail(AdShowError::InvalidArgument, "The placement id is empty");
    if (showing_) return fail(AdShowError::AlreadyShowing, "An ad is already showing");
    if (!loaded_.contains(placementId)) return fail(AdShowError::NotReady, "Placement " + placementId + " is not ready");
    // The loaded ad is used up by this show, whatever its outcome.
    loaded_.erase(placementId);
    const AdShowOutcome outcome = NextShow(placementId);
    if (outcome.error) return fail(*outcome.error, "Placement " + placementId + " could not be shown");
    showing_ = true;
    Schedule(0, "OnUnityAdsShowStart",
             CallListener<AdShowListener>(listener, [placementId](AdShowListener& l) { l.OnUnityAdsShowStart(placementId); }));
    for (int i = 0; i < outcome.clicks; i++)
        Schedule(0, "OnUnityAdsShowClick",
                 CallListener<AdShowListener>(listener, [placementId](AdShowListener& l) { l.OnUnityAdsShowClick(placementId); }));
    ScheduleCompletion(placementId, listener, outcome.state, settings_.showSeconds);
    current_.placementId = placementId;
    current_.listener = listener;
    current_.completionSequence = sequence_;
    current_.endsAt = Engine::Current().RealTime() + static_cast<double>(settings_.showSeconds);
    current_.closed = false;
}

void AdService::ScheduleCompletion(const std::string& placementId, AdShowListener* listener,
                                   AdShowCompletionState state, float delaySeconds) {
    Schedule(delaySeconds, "OnUnityAdsShowComplete",
             CallListener<AdShowListener>(listener, [placementId, state](AdShowListener& l) {
                 l.OnUnityAdsShowComplete(placementId, state);
             }),
             [this, placementId, state] {
                 showing_ = false;
                 lastCompleted_ = {placementId, state, Engine::Current().RealTime(), IsRewardedPlacement(placementId)};
             });
}

AdService::FullscreenState AdService::Fullscreen() const {
    FullscreenState state;
    if (!showing_) return state;
    state.showing = true;
    state.placementId = current_.placementId;
    state.secondsLeft = static_cast<float>(std::max(0.0, current_.endsAt - Engine::Current().RealTime()));
    state.rewarded = IsRewardedPlacement(current_.placementId);
    state.skippable = !state.rewarded && !current_.closed;
    return state;
}

bool AdService::CloseFullscreen() {
    CheckMainThread("CloseFullscreen");
    const FullscreenState state = Fullscreen();
    if (!state.showing || !state.skippable) return false;
    auto waiting = std::find_if(pending_.begin(), pending_.end(),
                                [&](const Pending& p) { return p.sequence == current_.completionSequence; });
    if (waiting == pending_.end()) return false;
    pending_.erase(waiting);
    ScheduleCompletion(current_.placementId, current_.listener, AdShowCompletionState::Skipped, 0);
    current_.completionSequence = sequence_;
    current_.endsAt = Engine::Current().RealTime();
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
    banner_.placementId = placementId;
    banner_.showing = true;
}

void AdService::HideBanner(bool destroy) {
    CheckMainThread("Banner.Hide");
    banner_.showing = false;
    if (destroy) banner_.placementId.clear();
}

void AdService::BeginFrame() {
    if (pending_.empty()) return;
    const Engine& engine = Engine::Current();
    const double now = engine.RealTime();
    const uint64_t frame = engine.FrameCount();
    // A tiny tolerance, so that a latency of whole frames is not lost to rounding of real time.
    constexpr double kEpsilon = 1e-9;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_)
        (p.issuedFrame < frame && p.due <= now + kEpsilon ? due : later).push_back(std::move(p));
    pending_.swap(later);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // The service's own state changes first, so that a listener asking it about the placement or
    // the initialisation sees what the callback reports.
    for (Pending& p : due)
        if (p.effect) p.effect();
#if !defined(THRONE_NO_WORKER_THREADS)
    if (settings_.callbackThread == AdServiceSettings::CallbackThread::Worker) {
        DeliverOnWorker(due);
        return;
    }
#endif
    DeliverOnMainThread(due);
}

void AdService::DeliverOnMainThread(std::vector<Pending>& batch) {
    for (Pending& p : batch) {
        if (!p.deliver) continue;
        try {
            p.deliver();
        } catch (...) {
            Log::Error("Advertisement: exception in " + p.what + ": " + DescribeCurrentException());
        }
    }
}

#if !defined(THRONE_NO_WORKER_THREADS)
void AdService::DeliverOnWorker(std::vector<Pending>& batch) {
    std::vector<std::string> errors;
    // The main thread waits for the worker: the listeners run on another thread, yet the frame
    // goes on only once the batch has been delivered.
    std::thread worker([&batch, &errors] {
        for (Pending& p : batch) {
            if (!p.deliver) continue;
            try {
                p.deliver();
            } catch (...) {
                errors.push_back("Advertisement: exception in " + p.what + ": " + DescribeCurrentException());
            }
        }
    });
    worker.join();
    for (const std::string& line : errors) Log::Error(line);
}
#endif

}  // namespace engine
