/*
 * Keeps the current settings in one shared slot that is replaced as a whole and stays non-null.
 */
#include "game/menus/ProductSettings.h"

#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterAsset<ProductSettings>("ProductSettings")
        .Field("storeUrl", &ProductSettings::storeUrl)
        .Field("developerUrl", &ProductSettings::developerUrl)
        .Field("privacyUrl", &ProductSettings::privacyUrl);
    return true;
}();

// A function-local static is built on first use, so it works even during static initialisation.
std::shared_ptr<ProductSettings>& Slot() {
    static std::shared_ptr<ProductSettings> current = std::make_shared<ProductSettings>();
    return current;
}
}  // namespace

ProductSettings& ProductSettings::Current() { return *Slot(); }

void ProductSettings::SetCurrent(std::shared_ptr<ProductSettings> settings) {
    // Replacing the slot drops its share of the old instance, so references from Current should
    // not be kept across this call.
    Slot() = settings ? std::move(settings) : std::make_shared<ProductSettings>();
}
