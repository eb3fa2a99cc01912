#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/data/ObjectTemplate.h"

namespace datatest {

enum class ProbeMode { Idle, Walk, Run };
constexpr ProbeMode LastEnumValue(ProbeMode) { return ProbeMode::Run; }

struct ProbeRecord {
    using IsDesignerRecord = void;
    int Level = 1;
    std::string Label;
};

// Registered as "DataProbeAsset".
class ProbeAsset : public engine::Asset {
public:
    int Count = 0;
    std::string Title;
    std::vector<float> Weights;
    engine::Ref<ProbeAsset> Next;
    engine::Ref<engine::ObjectTemplate> Spawn;
};

// Registered as "DataProbe": one field of each kind a designer sets, and operations for events.
// Its creation moment writes what it sees into the journal, to show which fields were already set.
class DataProbe : public engine::Component {
public:
    int Count = 0;
    float Speed = 1.5f;
    float Delay = 0.0f;  // 0 to 60
    std::string Label;
    bool Flag = false;
    engine::Vector3 Offset{0, 0, 0};
    std::vector<int> Steps;  // each 0 to 100
    engine::Ref<engine::GameObject> Target;
    engine::Ref<DataProbe> Partner;
    engine::Ref<ProbeAsset> Config;
    engine::UnityEvent OnPoke;
    ProbeRecord Record;
    ProbeMode Mode = ProbeMode::Idle;

    void Bump(int amount) { Count += amount; }
    void Poke() { OnPoke.Invoke(); }
    void SetLabel(const std::string& text) { Label = text; }
    // Sets Target and journals "Follow:<object or none>". (Pair, taking a DataProbe&, sets Partner.)
    void Follow(engine::GameObject* target);

    // "<object>:Awake Count=<n> Partner=<partner's object or none>"
    static std::vector<std::string>& Journal();

protected:
    void Awake() override;
};

// Registered as "DerivedDataProbe", with DataProbe as its registered base.
class DerivedProbe : public DataProbe {
public:
    int Extra = 0;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes text to a file in the folder (sub-folders created) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace datatest
