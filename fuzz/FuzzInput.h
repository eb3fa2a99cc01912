#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// What every harness shares: a quiet log, the content folder as the place resources come from,
// and a private scratch folder (in memory where the system has one) for the input as a file.
class FuzzInput {
public:
    // The first call sets the process up; the folder is removed when the process ends.
    static const std::filesystem::path& Folder();
    // Writes the input to Folder()/name and returns the file.
    static std::filesystem::path Write(const std::string& name, const uint8_t* data, size_t size);
};

}  // namespace fuzz
