#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"

// The product's own values that several scenes share: the links its buttons open. One instance is
// current for the process; the host sets it from the product's content, and a fresh process uses
// an empty one (links that are not set open nothing). Main thread only.
class ProductSettings : public engine::Asset {
public:
    std::string storeUrl;      // the product's page in the store
    std::string developerUrl;  // the maker's developer page in the store
    std::string privacyUrl;    // the privacy-policy page

    static ProductSettings& Current();
    // nullptr goes back to an empty instance.
    static void SetCurrent(std::shared_ptr<ProductSettings> settings);
};
