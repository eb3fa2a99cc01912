// Random play against the real ads manager, handlers and test-mode ad service: sessions of random
// designer actions (show and load requests of every full-screen type from several handlers and
// from scripts, banners, scene changes armed and not, handlers enabled, disabled and destroyed,
// scene loads, consent requests, the network on and off) and random service behaviour (latencies,
// no fill, failed loads and shows, skipped and completed videos, answers on a worker thread,
// repeated, late and foreign answers, the player's close button, deadlines), over random frame
// times. After every frame the framework's promises are checked; a session that breaks one is
// shrunk (actions dropped while it still fails) and printed with its seed, ready to become a unit
// test. Deterministic from the seed.
//
// THRONE_AD_SESSIONS=N runs N sessions instead of the usual budget (a soak);
// THRONE_AD_SEED=S starts at seed S (one failing session again: THRONE_AD_SESSIONS=1).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsManager.h"
#include "ads/triggers/AdHandler.h"
#include "ads/triggers/AdsConsentHandler.h"
#include "ads/triggers/InterstitialAdHandler.h"
#include "ads/triggers/InterstitialSplashAdHandler.h"
#include "ads/triggers/RewardedAdHandler.h"
#include "engine/advertising/AdService.h"
#include "engine/advertising/ConsentService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

constexpr const char* kInterstitial = "Interstitial_Android";
constexpr const char* kRewarded = "Rewarded_Android";

// ---- sessions ----

enum class Op : uint8_t {
    Idle,
    Click,          // a: handler slot
    Toggle,         // a: handler slot (enabled <-> disabled)
    Destroy,        // a: handler slot
    ArmHandler,     // a: handler slot, b: attempts (its scene change after the ad)
    ScriptShow,     // a: kind, b: 0 with its own callback, 1 through the reward slot
    ScriptLoad,     // a: kind
    AppOpen,
    ArmScene,       // a: target scene, b: attempts
    BannerShow,
    BannerHide,
    LoadScene,      // a: build index
    Consent,        // a: 1 with a completion that throws
    Network,        // a: 1 on, 0 off
    Service,        // a, b: the service's outcomes and timings from now on
    Stray,          // a: which show and answer, b: how (thread, placement)
    CloseButton,
    Count
};

const char* NameOf(Op op) {
    static const char* names[] = {"Idle",       "Click",     "Toggle",  "Destroy", "ArmHandler", "ScriptShow",
                                  "ScriptLoad", "AppOpen",   "ArmScene", "BannerShow", "BannerHide", "LoadScene",
                                  "Consent",    "Network",   "Service", "Stray",   "CloseButton"};
    return names[static_cast<int>(op)];
}

struct Action {
    Op op = Op::Idle;
    uint8_t a = 0;
    uint8_t b = 0;
    float dt = 0.1f;  // the frame after it, seconds of real time
};

struct Session {
    uint64_t seed = 0;
    float showTimeout = 120;
    float loadTimeout = 30;
    std::vector<Action> actions;
};

constexpr int kSlots = 6;  // handlers per scene, see Simulation::BuildScene
constexpr int kFramesToDrain = 160;
// Quiet play ends early once nothing has happened for this many frames (seconds).
constexpr int kQuietFrames = 20;

Session Generate(uint64_t seed) {
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    static const float kFrameTimes[] = {1.0f / 60, 1.0f / 30, 0.1f, 0.25f, 0.5f, 1.0f, 3.0f};
    Session s;
    s.seed = seed;
    s.showTimeout = static_cast<float>(1 + pick(40));
    s.loadTimeout = static_cast<float>(1 + pick(10));
    const int length = 20 + pick(60);
    for (int i = 0; i < length; i++) {
        Action a;
        // Requests and frames often, the rest now and then.
        static const Op kWeighted[] = {Op::Idle,      Op::Idle,       Op::Idle,     Op::Click,     Op::Click,
                                       Op::Click,     Op::Click,      Op::Toggle,   Op::Destroy,   Op::ArmHandler,
                                       Op::ScriptShow, Op::ScriptShow, Op::ScriptLoad, Op::ScriptLoad, Op::AppOpen,
                                       Op::ArmScene,  Op::BannerShow, Op::BannerHide, Op::LoadScene, Op::Consent,
                                       Op::Network,   Op::Service,    Op::Service,  Op::Stray,     Op::Stray,
                                       Op::CloseButton, Op::CloseButton};
        a.op = kWeighted[pick(static_cast<int>(std::size(kWeighted)))];
        a.a = static_cast<uint8_t>(rng());
        a.b = static_cast<uint8_t>(rng());
        a.dt = kFrameTimes[pick(static_cast<int>(std::size(kFrameTimes)))];
        s.actions.push_back(a);
    }
    return s;
}

AdServiceSettings ServiceSettings(uint8_t a, uint8_t b);

// What an action does, in words.
std::string Explain(const Action& a) {
    static const char* kSlotNames[kSlots] = {"RewardedAdHandler", "InterstitialAdHandler", "InterstitialSplashAdHandler",
                                             "AdHandler(rewarded)", "AdHandler(interstitial)", "AdHandler(splash)"};
    static const char* kKinds[3] = {"interstitial", "splash", "rewarded"};
    const AdServiceSettings svc = ServiceSettings(a.a, a.b);
    std::ostringstream out;
    switch (a.op) {
        case Op::Click: out << "click " << kSlotNames[a.a % kSlots]; break;
        case Op::Toggle: out << "enable/disable " << kSlotNames[a.a % kSlots]; break;
        case Op::Destroy: out << "destroy " << kSlotNames[a.a % kSlots]; break;
        case Op::ArmHandler: out << "arm " << kSlotNames[a.a % kSlots] << "'s scene change"; break;
        case Op::ScriptShow: out << "script shows " << kKinds[a.a % 3] << (a.b % 2 ? " through the slot" : ""); break;
        case Op::ScriptLoad: out << "script loads " << kKinds[a.a % 3]; break;
        case Op::ArmScene: out << "arm scene change to " << 1 + a.a % 2 << ", attempts " << a.b % 4; break;
        case Op::LoadScene: out << "load scene " << a.a % 3; break;
        case Op::Network: out << (a.a % 2 ? "network on" : "network off"); break;
        case Op::Service:
            out << "service: loads " << svc.loadSeconds << " s, shows " << svc.showSeconds << " s, "
                << (svc.callbackThread == AdServiceSettings::CallbackThread::Worker ? "worker" : "main");
            break;
        case Op::Stray: out << "stray answer"; break;
        case Op::CloseButton: out << "close button"; break;
        default: out << NameOf(a.op); break;
    }
    return out.str();
}

std::string Describe(const Session& s) {
    std::ostringstream out;
    out << "seed " << s.seed << ", show deadline " << s.showTimeout << " s, load deadline " << s.loadTimeout
        << " s, " << s.actions.size() << " actions:\n";
    for (const Action& a : s.actions)
        out << "  {Op::" << NameOf(a.op) << ", " << int(a.a) << ", " << int(a.b) << ", " << a.dt << "f},"
            << (a.op == Op::Idle ? "" : "  // " + Explain(a)) << "\n";
    return out.str();
}

// The service's behaviour drawn from two bytes.
AdServiceSettings ServiceSettings(uint8_t a, uint8_t b) {
    static const float kLoad[] = {0.05f, 0.5f, 2.0f, 60.0f};
    static const float kShow[] = {0.2f, 1.0f, 5.0f, 30.0f, 300.0f};
    AdServiceSettings s;
    s.loadSeconds = kLoad[a % 4];
    s.showSeconds = kShow[(a / 4) % 5];
    s.callbackThread = (a & 0x80) ? AdServiceSettings::CallbackThread::Worker : AdServiceSettings::CallbackThread::Main;
    switch (b % 4) {
        case 0: break;  // fills
        case 1: s.defaults.loads = {{AdLoadError::NoFill}, {}}; break;
        case 2: s.defaults.loads = {{AdLoadError::InternalError}}; break;
        case 3: s.defaults.loads = {{AdLoadError::NoFill}}; break;
    }
    switch ((b / 4) % 5) {
        case 0: break;  // completed
        case 1: s.defaults.shows = {{std::nullopt, AdShowCompletionState::Skipped, 1}}; break;
        case 2: s.defaults.shows = {{std::nullopt, AdShowCompletionState::Unknown, 0}}; break;
        case 3: s.defaults.shows = {{AdShowError::VideoPlayerError, AdShowCompletionState::Completed, 0}}; break;
        case 4: s.defaults.shows = {{std::nullopt, AdShowCompletionState::Completed, 0}, {AdShowError::InternalError}}; break;
    }
    s.consent.seconds = 0.2f;
    return s;
}

// ---- one session played ----

struct Result {
    bool broken = false;
    std::string promise;  // the first broken promise
    std::string where;    // its frame
    int frames = 0;
    long checks = 0;
};

class Simulation {
public:
    explicit Simulation(const Session& session) : session_(session) {
        // THRONE_AD_VERBOSE=1: the framework's whole log, for one session played again.
        const bool verbose = std::getenv("THRONE_AD_VERBOSE") != nullptr;
        Log::SetConsoleEcho(verbose);
        engine_.Settings().isDebugBuild = verbose;
        // A splash without handlers (the manager is made and set up there), then two scenes with them.
        SceneManager::AddScene("Splash", [] {});
        for (int i = 1; i < 3; i++) SceneManager::AddScene("Scene " + std::to_string(i), [this] { BuildScene(); });
        engine_.Boot(0);
        engine_.Step(1, 0.1f);
        SO_AdsManager::Instance()->EnmSDKInitializationMethod = EnmSDKInitializationMethods::PerFrame;
        m_ = AdsManager::Instance();
        m_->IncludedAdNetworks = {AdNetworks::Unity};
        m_->ClsUnity.AppId = "1234567";
        m_->ShowTimeoutSeconds = session.showTimeout;
        m_->LoadTimeoutSeconds = session.loadTimeout;
        m_->AutoReloadFullscreenAds = (session.seed & 1) != 0;
        Access::OnShowAccepted(*m_, [this](const std::shared_ptr<FullscreenShow>& show) { Accepted(show); });
        service_.Configure(ServiceSettings(1, 0));
    }
    ~Simulation() { Log::SetConsoleEcho(true); }

    Result Play() {
        for (int i = 0; i < 6; i++) Frame(0.1f);  // the manager starts and initialises
        SceneManager::LoadScene(1);
        sceneAsked_ = 2;
        Frame(0.1f);
        const bool verbose = std::getenv("THRONE_AD_VERBOSE") != nullptr;
        for (const Action& a : session_.actions) {
            if (result_.broken) break;
            if (verbose) std::cout << "---- frame " << result_.frames << ", t " << engine_.RealTime() << ": " << Explain(a) << "\n";
            Apply(a);
            WatchArming();
            Frame(a.dt);
        }
        // Then quiet play: network on, ads that fill and complete, until every show has ended.
        Application::Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        service_.Configure(ServiceSettings(1, 0));
        for (int i = 0, quiet = 0; i < kFramesToDrain && quiet < kQuietFrames && !result_.broken; i++) {
            Frame(1.0f);
            quiet = Quiet() ? quiet + 1 : 0;
        }
        if (!result_.broken) Drained();
        return result_;
    }

private:
    struct Handler {
        Ref<AdTrigger> ref;
        FullscreenKind kind = FullscreenKind::Rewarded;
        int paid = 0;      // result callbacks heard
        int ended = 0;     // accepted shows of its requests that have ended
    };
    struct Token {
        int paid = 0;
        bool accepted = false;
    };
    struct ShowRecord {
        std::shared_ptr<FullscreenShow> show;
        int handler = -1;  // whose request: a handler, a script token, or neither
        int token = -1;
        bool counted = false;
    };

    // A scene with its six handlers: typed rewarded, interstitial and splash, and the general
    // handler for each of the three types; and a consent panel.
    void BuildScene() {
        const ClsSoAdTypes& types = SO_AdTypesManager::Instance()->SoAdTypes;
        struct Plan {
            const char* type;
            FullscreenKind kind;
            const Ref<SO_AdType>* adType;
        };
        const Plan plans[kSlots] = {
            {"VeltoAdScripts.RewardedAdHandler", FullscreenKind::Rewarded, nullptr},
            {"VeltoAdScripts.InterstitialAdHandler", FullscreenKind::Interstitial, nullptr},
            {"VeltoAdScripts.InterstitialSplashAdHandler", FullscreenKind::InterstitialSplash, nullptr},
            {"VeltoAdScripts.AdHandler", FullscreenKind::Rewarded, &types.RewardedAd},
            {"VeltoAdScripts.AdHandler", FullscreenKind::Interstitial, &types.InterstitialAd},
            {"VeltoAdScripts.AdHandler", FullscreenKind::InterstitialSplash, &types.InterstitialSplashAd},
        };
        for (int slot = 0; slot < kSlots; slot++) {
            // Parsed once for all sessions: a plan is only read when it is instantiated.
            static const std::vector<std::shared_ptr<ObjectTemplate>> templates = [&] {
                std::vector<std::shared_ptr<ObjectTemplate>> made;
                for (int i = 0; i < kSlots; i++) {
                    nlohmann::json f = nlohmann::json::object();
                    if (i == 0) f["_autoHideRewardedAdIfNotLoaded"] = false;
                    made.push_back(ObjectTemplate::FromJson(
                        {{"name", "Handler" + std::to_string(i)},
                         {"components", {{{"type", "Button"}}, {{"type", plans[i].type}, {"fields", f}}}}},
                        "a simulated handler"));
                }
                return made;
            }();
            GameObject* object = Resources::Instantiate(*templates[slot]);
            auto* trigger = object->GetComponent<AdTrigger>();
            if (auto* general = dynamic_cast<AdHandler*>(trigger)) general->SoAdType = *plans[slot].adType;
            const int index = static_cast<int>(handlers_.size());
            handlers_.push_back({Ref<AdTrigger>(trigger), plans[slot].kind});
            HookResults(trigger, index);
        }
        consent_ = GameObject::Create("Consent")->AddComponent<AdsConsentHandler>();
    }

    void HookResults(AdTrigger* trigger, int index) {
        auto heard = [this, index] { Heard(index); };
        auto hook = [&](UnityEvent& event) { event.AddListener([heard] { heard(); }); };
        if (auto* r = dynamic_cast<RewardedAdHandler*>(trigger)) {
            hook(r->RewardAdCallbackResultFinished);
            hook(r->RewardAdCallbackResultSkipped);
            hook(r->RewardAdCallbackResultFailed);
        } else if (auto* i = dynamic_cast<InterstitialAdHandler*>(trigger)) {
            hook(i->InterstitialRewardAdCloseCallback);
        } else if (auto* g = dynamic_cast<AdHandler*>(trigger)) {
            if (handlers_[index].kind == FullscreenKind::Rewarded) {
                hook(g->RewardAdCallbackResultFinished);
                hook(g->RewardAdCallbackResultSkipped);
                hook(g->RewardAdCallbackResultFailed);
            } else if (handlers_[index].kind == FullscreenKind::Interstitial) {
                hook(g->InterstitialRewardAdCloseCallback);
            }
        }
    }

    static SubscriberKey KeyOf(const Handler& h) {
        const char* operation = h.kind == FullscreenKind::Rewarded ? "RewardCallbackHandler"
                                                                   : "InterstitialRewardAdCloseCallbackRecieved";
        return {static_cast<const AdTrigger*>(h.ref.Get()), operation};
    }
    static SubscriberKey KeyOf(int token) {
        return {reinterpret_cast<const void*>(static_cast<uintptr_t>(token + 1)), "Token"};
    }

    void Accepted(const std::shared_ptr<FullscreenShow>& show) {
        ShowRecord record{show};
        for (size_t i = 0; i < handlers_.size(); i++)
            if (handlers_[i].ref.Get() && show->CallbackIs(KeyOf(handlers_[i]))) record.handler = static_cast<int>(i);
        for (size_t t = 0; t < tokens_.size(); t++)
            if (show->CallbackIs(KeyOf(static_cast<int>(t)))) {
                record.token = static_cast<int>(t);
                if (tokens_[t].accepted) Break("a script's request was accepted twice");
                tokens_[t].accepted = true;
            }
        shows_.push_back(record);
    }

    void Heard(int index) {
        Handler& h = handlers_[index];
        AdTrigger* live = h.ref.Get();
        if (!live) return Break("a result reached a destroyed handler");
        h.paid++;
        // The show's end comes first, then its callback: the count of ended shows is up to date.
        CountEnded();
        if (h.paid > h.ended) Break("handler " + std::to_string(index) + " was paid more often than its accepted shows ended");
    }

    void TokenPaid(int token) {
        Token& t = tokens_[token];
        t.paid++;
        if (!t.accepted) Break("a script's refused request was paid");
        if (t.paid > 1) Break("a script's request was paid twice");
    }

    void CountEnded() {
        for (ShowRecord& r : shows_) {
            if (r.counted || r.show->GetStage() != FullscreenShow::Stage::Ended) continue;
            r.counted = true;
            if (r.handler >= 0) handlers_[r.handler].ended++;
        }
    }

    Handler* Slot(uint8_t a) {
        if (handlers_.size() < kSlots) return nullptr;
        const size_t base = handlers_.size() - kSlots;
        Handler& h = handlers_[base + a % kSlots];
        return h.ref.Get() ? &h : nullptr;
    }

    void Apply(const Action& a) {
        switch (a.op) {
            case Op::Idle:
            case Op::Count: break;
            case Op::Click:
                if (Handler* h = Slot(a.a))
                    if (auto* button = h->ref->GetComponent<Button>()) button->Click();
                break;
            case Op::Toggle:
                if (Handler* h = Slot(a.a)) h->ref->SetEnabled(!h->ref->Enabled());
                break;
            case Op::Destroy:
                if (Handler* h = Slot(a.a)) GameObject::Destroy(&h->ref->GetGameObject());
                break;
            case Op::ArmHandler:
                if (Handler* h = Slot(a.a)) {
                    if (auto* typed = dynamic_cast<SceneChangingAd*>(h->ref.Get())) {
                        typed->LoadSceneAfterAdDisplay = true;
                        typed->TargetSceneId = 1 + a.b % 2;
                        typed->Attempts = a.b % 4;
                        typed->AdReloadDelay = 0.5f * (a.b % 5);
                    } else if (auto* general = dynamic_cast<AdHandler*>(h->ref.Get())) {
                        general->LoadSceneAfterAdDisplay = true;
                        general->TargetSceneId = 1 + a.b % 2;
                        general->Attempts = a.b % 4;
                        general->AdReloadDelay = 0.5f * (a.b % 5);
                    }
                }
                break;
            case Op::ScriptShow: ScriptShow(static_cast<FullscreenKind>(a.a % 3), a.b % 2 == 1); break;
            case Op::ScriptLoad:
                switch (a.a % 3) {
                    case 0: m_->FncLoadInterstitialAd(); break;
                    case 1: m_->FncLoadInterstitialSplashAd(); break;
                    case 2: m_->FncLoadRewardedAd(); break;
                }
                break;
            case Op::AppOpen: m_->FncShowAppOpenAd(); break;
            case Op::ArmScene:
                m_->FncLoadSceneAfterAd(1 + a.a % 2, 0.5f * (a.b % 5), a.b % 4);
                break;
            case Op::BannerShow:
                m_->FncShowBanner(std::nullopt, BannerTypes::Adaptive, 320, 50, BannerPositions::Bottom, 0, 0);
                break;
            case Op::BannerHide: m_->FncHideBanner(); break;
            case Op::LoadScene:
                SceneManager::LoadScene(a.a % 3);
                sceneAsked_ = 2;
                break;
            case Op::Consent:
                if (AdsConsentHandler* c = consent_.Get())
                    c->GatherConsent([throws = a.a % 2 == 1](std::string) {
                        if (throws) throw std::runtime_error("the consent panel's script failed");
                    });
                break;
            case Op::Network:
                Application::Settings().internetReachability = a.a % 2 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                       : NetworkReachability::NotReachable;
                break;
            case Op::Service: service_.Configure(ServiceSettings(a.a, a.b)); break;
            case Op::Stray: Stray(a.a, a.b); break;
            case Op::CloseButton: service_.CloseFullscreen(); break;
        }
    }

    void ScriptShow(FullscreenKind kind, bool throughSlot) {
        const int token = static_cast<int>(tokens_.size());
        tokens_.push_back({});
        if (kind == FullscreenKind::InterstitialSplash) {
            m_->FncShowInterstitialSplashAd();
            return;
        }
        if (kind == FullscreenKind::Rewarded) {
            AdsManager::DelegateRewardPlayer callback;
            callback.Set(KeyOf(token), [this, token](AdShowResults) { TokenPaid(token); });
            if (throughSlot) {
                m_->DlgRewardPlayer = callback;
                m_->FncShowRewardedAd();
            } else {
                m_->FncShowRewardedAd(std::nullopt, callback);
            }
            return;
        }
        AdsManager::DelegateInterstitialRewardPlayer callback;
        callback.Set(KeyOf(token), [this, token] { TokenPaid(token); });
        if (throughSlot) {
            m_->DlgInterstitialRewardPlayer = callback;
            m_->FncShowInterstitialAd();
        } else {
            m_->FncShowInterstitialAd(std::nullopt, callback);
        }
    }

    // An answer the SDK should not send: for a show that has ended or is not on screen, naming
    // another placement, to the manager's own listener, repeated; from this thread or another.
    void Stray(uint8_t a, uint8_t b) {
        std::shared_ptr<AdShowListener> target;
        if (!shows_.empty()) {
            const ShowRecord& r = (a % 2 == 0) ? shows_.back() : shows_[b % shows_.size()];
            target = r.show;
        }
        AdShowListener* listener = (a % 4 == 3 || !target) ? static_cast<AdShowListener*>(m_) : target.get();
        const FullscreenShow* show = dynamic_cast<const FullscreenShow*>(listener);
        std::string placement = show && !show->PlacementId().empty() ? show->PlacementId() : kRewarded;
        if (b & 0x10) placement = placement == kRewarded ? kInterstitial : kRewarded;
        auto send = [listener, placement, kind = (a / 4) % 3] {
            switch (kind) {
                case 0: listener->OnUnityAdsShowComplete(placement, AdShowCompletionState::Completed); break;
                case 1: listener->OnUnityAdsShowFailure(placement, AdShowError::InternalError, "stray"); break;
                case 2: listener->OnUnityAdsShowStart(placement); break;
            }
        };
        if (b & 0x20) std::thread(send).join();
        else send();
    }

    void Frame(float dt) {
        const int scene = SceneManager::GetActiveScene().buildIndex;
        const FullscreenShow* before = m_->CurrentFullscreenShow();
        showingBefore_ = before && before->GetStage() == FullscreenShow::Stage::Showing ? before->Id() : ShowId{};
        engine_.Step(1, dt);
        result_.frames++;
        if (std::getenv("THRONE_AD_VERBOSE"))
            std::cout << "---- after frame " << result_.frames << ": scene " << SceneManager::GetActiveScene().buildIndex
                      << ", time scale " << Time::TimeScale() << ", ad on screen " << service_.IsShowingFullscreen()
                      << ", overlay " << Access::IsLoadingUiOn(*m_) << "\n";
        Check(scene);
        WatchArming();
    }

    // Each time the scene change after an ad becomes armed (a handler's action or a script arms
    // it; a change disarms it) one more change may come.
    void WatchArming() {
        const bool armed = Access::IsLoadSceneAfterAdDisplay(*m_);
        if (armed && !armed_) armings_++;
        armed_ = armed;
    }

    void Check(int sceneBefore) {
        const double now = engine_.RealTime();
        const bool paused = Time::TimeScale() == 0.0f;
        const bool onScreen = service_.IsShowingFullscreen();
        const bool overlay = Access::IsLoadingUiOn(*m_);
        result_.checks += 6;
        if (onScreen && !paused) return Break("the game runs under a full-screen ad");
        if (paused && !onScreen && !overlay) return Break("the game is left paused with neither an ad nor the overlay up");
        if (overlay && !paused) return Break("the game runs under the loading overlay");
        if (AudioListener::Pause() != paused) return Break("the audio pause does not follow the game's");
        if (service_.ShowsRefusedWhileShowing() > 0) return Break("a second full-screen ad was asked for while one showed");
        // A load of a type never stays under way past its deadline: a failed or lost load does not
        // block the next one.
        const AdsManagerTestAccess::Readiness flags = Access::Flags(*m_);
        for (auto [placement, loading] : {std::pair{kInterstitial, flags.interstitialLoading},
                                          std::pair{kRewarded, flags.rewardedLoading}}) {
            int& seen = loadCalls_[placement == kRewarded];
            double& since = loadSince_[placement == kRewarded];
            if (service_.LoadCalls(placement) != seen) {
                seen = service_.LoadCalls(placement);
                since = now;
            }
            if (loading && now - since > session_.loadTimeout + 3.5)
                return Break(std::string("a load of ") + placement + " stays under way past its deadline");
        }
        CountEnded();
        // A scene change nobody asked for directly is an armed change after an ad: once per arming.
        // A load the session asks for takes effect in the next frame, or in the one after when the
        // framework asked for another in the same frame: changes in those two frames may be its own.
        const bool asked = sceneAsked_ > 0;
        if (sceneAsked_ > 0) sceneAsked_--;
        if (SceneManager::GetActiveScene().buildIndex != sceneBefore && !asked) {
            if (++changesAfterAds_ > armings_) return Break("an armed scene change happened twice");
            // Not under an ad that was on screen before the change (one that starts in the frame
            // the new scene loads is a later ad).
            const FullscreenShow* now = m_->CurrentFullscreenShow();
            if (onScreen && !showingBefore_.IsNone() && now && now->Id() == showingBefore_)
                return Break("an armed scene change happened under an ad");
        }
    }

    // No show is open and nothing holds the game.
    bool Quiet() const {
        for (const ShowRecord& r : shows_)
            if (r.show->GetStage() != FullscreenShow::Stage::Ended) return false;
        return !service_.IsShowingFullscreen() && !Access::IsLoadingUiOn(*m_) && Time::TimeScale() != 0.0f;
    }

    void Drained() {
        result_.checks += 3;
        for (const ShowRecord& r : shows_)
            if (r.show->GetStage() != FullscreenShow::Stage::Ended)
                return Break("an accepted show never ended (show " + std::to_string(r.show->Id().value) + ", " +
                             VeltoAdScripts::NameOf(r.show->Kind()) + ")");
        if (Time::TimeScale() == 0.0f) return Break("the game stays paused after quiet play");
        if (Access::IsLoadingUiOn(*m_)) return Break("the overlay stays up after quiet play");
    }

    void Break(const std::string& promise) {
        if (result_.broken) return;
        result_.broken = true;
        result_.promise = promise;
        result_.where = "frame " + std::to_string(result_.frames);
    }

    const Session& session_;
    testsupport::AdFixtureResources resources_;
    Engine engine_;
    AdService& service_ = engine_.GetSystem<AdService>();
    AdsManager* m_ = nullptr;
    Ref<AdsConsentHandler> consent_;
    std::vector<Handler> handlers_;
    std::vector<Token> tokens_;
    std::vector<ShowRecord> shows_;
    int loadCalls_[2] = {0, 0};
    double loadSince_[2] = {0, 0};
    int armings_ = 0;
    bool armed_ = false;
    ShowId showingBefore_;
    int changesAfterAds_ = 0;
    int sceneAsked_ = 0;
    Result result_;
};

Result Play(const Session& session) { return Simulation(session).Play(); }

// The shortest failing prefix, then actions dropped one chunk at a time while it still fails.
Session Shrink(Session failing, const std::string& promise) {
    auto fails = [&](const Session& s) {
        const Result r = Play(s);
        return r.broken && r.promise == promise;
    };
    size_t lo = 0, hi = failing.actions.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        Session prefix = failing;
        prefix.actions.resize(mid);
        if (fails(prefix)) hi = mid;
        else lo = mid + 1;
    }
    failing.actions.resize(hi);
    // Actions that only pass time become idle frames of the same length, then idle frames are
    // dropped where the failure does not need their time.
    for (Action& a : failing.actions) {
        if (a.op == Op::Idle) continue;
        const Action kept = a;
        a = Action{Op::Idle, 0, 0, kept.dt};
        if (!fails(failing)) a = kept;
    }
    for (size_t chunk = std::max<size_t>(1, failing.actions.size() / 2); chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at + chunk <= failing.actions.size();) {
            Session fewer = failing;
            fewer.actions.erase(fewer.actions.begin() + static_cast<long>(at), fewer.actions.begin() + static_cast<long>(at + chunk));
            if (fails(fewer)) failing = std::move(fewer);
            else at += chunk;
        }
        if (chunk == 1) break;
    }
    return failing;
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(AdFlowSimulation, RandomSessionsKeepEveryPromise) {
    const uint64_t sessions = EnvNumber("THRONE_AD_SESSIONS", 2000);
    const uint64_t first = EnvNumber("THRONE_AD_SEED", 1);
    const auto started = std::chrono::steady_clock::now();
    long frames = 0, checks = 0;
    int failures = 0;
    uint64_t played = 0;
    for (uint64_t seed = first; seed < first + sessions; seed++) {
        played++;
        const Session session = Generate(seed);
        const Result result = Play(session);
        frames += result.frames;
        checks += result.checks;
        if (!result.broken) continue;
        failures++;
        if (std::getenv("THRONE_AD_VERBOSE")) {
            ADD_FAILURE() << result.promise << " (" << result.where << ")";
            break;
        }
        const Session shrunk = Shrink(session, result.promise);
        const Result again = Play(shrunk);
        ADD_FAILURE() << "Broken promise: " << result.promise << " (" << result.where << " of seed " << seed
                      << ")\nshortest failing session (" << again.where << "): " << Describe(shrunk);
        if (failures >= 3) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "AdFlowSimulation: " << played << " sessions from seed " << first << ", " << frames << " frames, "
              << checks << " promises checked, " << failures << " failed, " << seconds << " s\n";
}

}  // namespace
