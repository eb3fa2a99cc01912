/*
 * Answers consent requests from the configured settings by queueing them in pending_. The status
 * changes and the completions run when BeginFrame delivers the queue, not in the call that asked.
 * A form request made before a gather has marked the form as required ends in an error.
 */
#include "engine/advertising/ConsentService.h"

#include <utility>

namespace engine {

void ConsentService::GatherConsent(Completion onComplete) {
    gatherCalls_++;
    pending_.Add(settings_.seconds, "GatherConsent", [this, onComplete = std::move(onComplete)] {
        std::string error;
        switch (settings_.gather) {
            case ConsentSettings::Gather::Obtained: status_ = Status::Obtained; break;
            case ConsentSettings::Gather::NotRequired: status_ = Status::NotRequired; break;
            case ConsentSettings::Gather::Dismissed: status_ = Status::Required; break;
            case ConsentSettings::Gather::Error: error = settings_.errorMessage; break;
        }
        // An answer with an error message keeps the earlier status and form flag.
        if (error.empty()) privacyOptionsRequired_ = settings_.privacyOptionsRequired && status_ != Status::NotRequired;
        if (onComplete) onComplete(error);
    });
}

void ConsentService::ShowPrivacyOptionsForm(Completion onComplete) {
    // Decided when asked, not when answered: a gather still pending does not count.
    if (!privacyOptionsRequired_) {
        pending_.Add(0, "ShowPrivacyOptionsForm", [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete("The privacy options form is not required");
        });
        return;
    }
    formShows_++;
    pending_.Add(settings_.seconds, "ShowPrivacyOptionsForm", [this, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(settings_.formError);
    });
}

// Leaves the call counters and the queued answers alone, so a gather still pending sets the status
// again.
void ConsentService::Reset() {
    status_ = Status::Unknown;
    privacyOptionsRequired_ = false;
}

void ConsentService::BeginFrame() {
    // In the order asked; an answer may ask again, for a later frame.
    pending_.DeliverDue();
}

}  // namespace engine
