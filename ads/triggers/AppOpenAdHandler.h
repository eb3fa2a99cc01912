#pragma once

#include "ads/triggers/Ad.h"

namespace VeltoAdScripts {

// Loads or shows an app-open ad when triggered.
class AppOpenAdHandler : public SceneChangingAd {
protected:
    void Action() override;

private:
    static const bool registered_;
};

}  // namespace VeltoAdScripts
