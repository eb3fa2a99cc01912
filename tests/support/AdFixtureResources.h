#pragma once

#include <memory>
#include <string>

#include "ads/core/ProductSettings.h"
#include "ads/core/SO_MainManager.h"
#include "engine/data/ObjectTemplate.h"

namespace testsupport {

// Empties the resource store and its search folders when a test begins and again when it ends, so
// that no test sees what another one loaded or added.
class ResourceStoreScope {
public:
    ResourceStoreScope();
    ~ResourceStoreScope();
    ResourceStoreScope(const ResourceStoreScope&) = delete;
    ResourceStoreScope& operator=(const ResourceStoreScope&) = delete;
};

// The ad framework's resources as a small fixture, added to an emptied store: the root asset with
// a default rules, data and networks asset, eight distinct full-page ad types shared by
// "SO_AdTypes" and the types manager, an "AdsManager" template holding the manager and its
// loading overlay (a disabled canvas and a hidden close-button panel), a bare "SceneLoader_Ads"
// template and product settings with example links.
class AdFixtureResources : public ResourceStoreScope {
public:
    AdFixtureResources();

    // Makes a resource missing from now on (within a run, an accessor's cached copy stays).
    static void Remove(const std::string& name);

    std::shared_ptr<VeltoAdScripts::SO_MainManager> root;
    std::shared_ptr<ProductSettings> product;
};

// The product's own resources: an emptied store that reads the repository's content folder.
class ContentResources : public ResourceStoreScope {
public:
    ContentResources();
};

}  // namespace testsupport
