#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole content of a regular file of at most maxBytes. Anything else is refused without
// blocking or reading past the limit: a FIFO (opening one for reading would wait for a writer),
// a device such as /dev/zero (it never ends), a folder, a file that is larger. On refusal returns
// nothing and sets error to the reason, which states the limit when it is the size ("is larger
// than 16 MiB"). Any thread.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& error);

// A size as the messages write it: "16 MiB", "64 KiB", "100 bytes".
std::string ByteSizeText(size_t bytes);

}  // namespace engine
