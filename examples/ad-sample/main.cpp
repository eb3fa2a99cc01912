// The ad sample: a game of one scene that uses the installed ad framework. It plays headless for a
// number of frames, with scripted clicks and scripted ad outcomes, and prints the engine's log.
//   ad_sample [--scene FILE] [--script CLICKS.json] [--ads OUTCOMES.json] [--frames N] [--data-dir DIR]
// --scene plays another scene file in place of the sample's own (build index 0; index 1 is still
// the sample's next scene).
// Exit status: 0, 1 when the engine logged an error, 2 for a bad command line.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "SampleScript.h"
#include "engine/advertising/AdService.h"
#include "engine/advertising/AdServiceSettings.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/storage/DataFolder.h"

namespace {

struct Options {
    std::filesystem::path scene;
    std::filesystem::path script;
    std::filesystem::path ads;
    std::filesystem::path dataDir;
    int frames = 600;
};

Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) throw std::runtime_error(name + ": needs a value");
        const std::string& value = args[++i];
        if (name == "--scene") options.scene = value;
        else if (name == "--script") options.script = value;
        else if (name == "--ads") options.ads = value;
        else if (name == "--data-dir") options.dataDir = value;
        else if (name == "--frames") options.frames = std::stoi(value);
        else throw std::runtime_error("unknown option " + name);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<SampleScript::Click> clicks;
    engine::AdServiceSettings ads;
    try {
        options = Parse({argv + 1, argv + argc});
        if (!options.script.empty()) clicks = SampleScript::Read(options.script);
        // The runner's --ads format: how the test-mode ad and consent services answer.
        if (!options.ads.empty()) ads = engine::AdServiceSettings::FromJson(engine::JsonFile::Read(options.ads));
    } catch (const std::exception& e) {
        std::cerr << "ad_sample: " << e.what() << "\n";
        return 2;
    }
    if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
    {
        engine::Engine engine;
        engine.Settings().isDebugBuild = true;  // the framework's trace lines, and test ads
        engine.GetSystem<engine::ConsentService>().Configure(ads.consent);
        engine.GetSystem<engine::AdService>().Configure(std::move(ads));
        engine::Resources::AddSearchFolder(AD_SAMPLE_CONTENT);
        engine::Resources::AddSearchFolder(AD_SAMPLE_FRAMEWORK_RESOURCES);
        // The build list: index 0 the scene that starts, 1 the scene after the interstitial.
        if (options.scene.empty()) {
            engine::SceneFiles::LoadBuildList(AD_SAMPLE_CONTENT, {"AdSample", "AdSampleDone"});
        } else {
            engine::SceneFiles::AddToBuildList(options.scene);
            engine::SceneFiles::AddToBuildList(std::filesystem::path(AD_SAMPLE_CONTENT) / "AdSampleDone.scene.json");
        }
        engine.GetSystem<SampleScript>().SetClicks(std::move(clicks));
        engine.Boot(0);
        for (int frame = 0; frame < options.frames && !engine.HasQuit(); frame++) engine.Tick(0.02f);
    }
    const int errors = engine::Log::ErrorCount();
    engine::Log::Info("Sample: " + std::to_string(errors) + " errors");
    return errors > 0 ? 1 : 0;
}
