#include "engine/advertising/ConsentService.h"

#include <utility>

namespace engine {

void ConsentService::Schedule(float seconds, std::function<void()> deliver) {
    const Engine& engine = Engine::Current();
    pending_.push_back({engine.RealTime() + static_cast<double>(seconds), engine.FrameCount(), std::move(deliver)});
}

void ConsentService::GatherConsent(Completion onComplete) {
    gatherCalls_++;
    Schedule(settings_.seconds, [this, onComplete = std::move(onComplete)] {
        std::string error;
        switch (settings_.gather) {
            case ConsentSettings::Gather::Obtained: status_ = Status::Obtained; break;
            case ConsentSettings::Gather::NotRequired: status_ = Status::NotRequired; break;
            case ConsentSettings::Gather::Dismissed: status_ = Status::Required; break;
            case ConsentSettings::Gather::Error: error = settings_.errorMessage; break;
        }
        if (error.empty()) privacyOptionsRequired_ = settings_.privacyOptionsRequired && status_ != Status::NotRequired;
        if (onComplete) onComplete(error);
    });
}

void ConsentService::ShowPrivacyOptionsForm(Completion onComplete) {
    if (!privacyOptionsRequired_) {
        Schedule(0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete("The privacy options form is not required");
        });
        return;
    }
    formShows_++;
    Schedule(settings_.seconds, [this, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(settings_.formError);
    });
}

void ConsentService::Reset() {
    status_ = Status::Unknown;
    privacyOptionsRequired_ = false;
}

void ConsentService::BeginFrame() {
    if (pending_.empty()) return;
    const Engine& engine = Engine::Current();
    const double now = engine.RealTime();
    constexpr double kEpsilon = 1e-9;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.issuedFrame < engine.FrameCount() && p.due <= now + kEpsilon ? due : later).push_back(std::move(p));
    pending_.swap(later);
    // In the order asked; an answer may ask again, for a later frame.
    for (Pending& p : due) p.deliver();
}

}  // namespace engine
