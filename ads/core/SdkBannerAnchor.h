#pragma once

#include "engine/advertising/BannerPosition.h"

// Where the advertising SDK anchors its banner on the screen; the values are the SDK's own.
using SdkBannerAnchor = engine::BannerPosition;
