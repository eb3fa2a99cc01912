/*
 * Makes the probe types known to the data layer under text names, and gives the tests a journal
 * and scratch folders. Registration runs while statics are initialized, so a test's JSON can name
 * these types without a setup call. Awake and Follow append to one process-wide journal, which the
 * fixture clears for each test.
 */
#include "tests/engine/data/DataProbe.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace datatest {

namespace {
const bool registered = [] {
    engine::RegisterRecord<ProbeRecord>("DataProbeRecord")
        .Field("Level", &ProbeRecord::Level)
        .Field("Label", &ProbeRecord::Label);
    engine::RegisterAsset<ProbeAsset>("DataProbeAsset")
        .Field("Count", &ProbeAsset::Count)
        .Field("Title", &ProbeAsset::Title)
        .Field("Weights", &ProbeAsset::Weights)
        .Field("Next", &ProbeAsset::Next)
        .Field("Spawn", &ProbeAsset::Spawn);
    // A Range belongs to the Field just before it: Delay takes 0 to 60, each item of Steps 0 to
    // 100.
    engine::RegisterComponent<DataProbe>("DataProbe")
        .Field("Count", &DataProbe::Count)
        .Field("Speed", &DataProbe::Speed)
        .Field("Delay", &DataProbe::Delay)
        .Range({0, 60})
        .Field("Label", &DataProbe::Label)
        .Field("Flag", &DataProbe::Flag)
        .Field("Offset", &DataProbe::Offset)
        .Field("Steps", &DataProbe::Steps)
        .Range({0, 100})
        .Field("Target", &DataProbe::Target)
        .Field("Partner", &DataProbe::Partner)
        .Field("Config", &DataProbe::Config)
        .Field("OnPoke", &DataProbe::OnPoke)
        .Field("Record", &DataProbe::Record)
        .Field("Mode", &DataProbe::Mode)
        .Operation("Bump", &DataProbe::Bump)
        .Operation("Poke", &DataProbe::Poke)
        .Operation("SetLabel", &DataProbe::SetLabel)
        .Operation("Follow", &DataProbe::Follow)
        .Operation("Pair", +[](DataProbe& self, DataProbe& partner) { self.Partner = &partner; });
    engine::RegisterComponent<DerivedProbe>("DerivedDataProbe").Base<DataProbe>().Field("Extra", &DerivedProbe::Extra);
    return true;
}();
}  // namespace

std::vector<std::string>& DataProbe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void DataProbe::Follow(engine::GameObject* target) {
    Target = target;
    Journal().push_back("Follow:" + (target ? target->Name() : std::string("none")));
}

void DataProbe::Awake() {
    // Fields are read as they stand now, so a Partner set only after this moment is journaled as
    // none.
    const DataProbe* partner = Partner.Get();
    Journal().push_back(GetGameObject().Name() + ":Awake Count=" + std::to_string(Count) +
                        " Partner=" + (partner ? partner->GetGameObject().Name() : "none"));
}

TempFolder::TempFolder() {
    // The process id separates test programs running at once, the counter the folders within one:
    // throne-data-4242-0, then throne-data-4242-1.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("throne-data-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left by an earlier run may stand here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code form does not throw; an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a caller reads the file.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace datatest
