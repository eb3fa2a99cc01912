#include "ads/core/AdImpression.h"

namespace VeltoAdScripts {

namespace {

// Set once when the program starts (by the analytics layer's registration), never per run.
AdImpressions::Listener& TheListener() {
    static AdImpressions::Listener listener;
    return listener;
}

}  // namespace

void AdImpressions::SetListener(Listener listener) { TheListener() = std::move(listener); }

void AdImpressions::Raise(const AdImpression& impression) {
    if (TheListener()) TheListener()(impression);
}

}  // namespace VeltoAdScripts
