// The runner's input files: the input as a --script file and as an --ads file. Each reader
// either reads it or throws the error it documents, which the runner reports.
#include <stdexcept>

#include "app/runner/ScriptPlayer.h"
#include "engine/advertising/AdServiceSettings.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::FuzzInput::Write("Fuzz.json", data, size);
    try {
        runner::ScriptPlayer::Read(file);
    } catch (const std::runtime_error&) {
    }
    try {
        engine::AdServiceSettings::FromJson(engine::JsonFile::Read(file));
    } catch (const engine::DataFileError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
