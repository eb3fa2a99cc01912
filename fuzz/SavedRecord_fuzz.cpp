// Saved records: the input as the stored text of every record the product keeps, loaded the way
// the product loads each. The loaders promise never to throw.
#include <nlohmann/json.hpp>

#include "ads/core/ClassAdmob.h"
#include "ads/core/ClassUnity.h"
#include "ads/core/SO_AdsData.h"
#include "analytics/SO_Firebase.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/StorageDatabase.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput::Folder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    using engine::StorageDatabase;
    for (const char* key : {"SO_AdsData", "SO_Firebase", "ClsAdmob", "ClsUnity", "Record"})
        StorageDatabase::Run(StorageDatabase::Query::SetRecord, key, text);

    VeltoAdScripts::SO_AdsData adsData;
    adsData.FncLoadData();
    adsData.FncSaveData();  // what was loaded is written back whole, or reported
    engine::SaveFile::Load("SO_Firebase", VeltoScripts::SO_Firebase::ClsDB());
    engine::SaveFile::Load("ClsAdmob", ClassAdmob());
    engine::SaveFile::Load("ClsUnity", ClassUnity());
    engine::SaveFile::Load("Record", nlohmann::json::object());
    engine::SaveFile::Load("Record", nlohmann::json{{"a", {{"b", 1}}}});
    return 0;
}
