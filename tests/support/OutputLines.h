#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Each entry (one or more whole lines) stands in the output after the one before it; other lines
// may come between them.
inline void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = output.find(line + "\n", at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n--- output:\n" << output;
        at = found + line.size();
    }
}

}  // namespace testsupport
