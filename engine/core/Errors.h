#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code dereferences a reference that is none: never set, or its target destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws MissingReferenceError for a reference of the named type (kept out of line: references
// are dereferenced on every frame's paths, and the throw is the rare case).
[[noreturn]] void ThrowMissingReference(const char* typeName);

// Thrown when a designer-set index or value is out of range for what it selects.
class DesignerValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inside a catch block: what the exception in flight says, for a log line. An error boundary
// catches everything (`catch (...)`), and a thrown value that is not a std::exception is named so.
inline std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "a thrown value that is not a std::exception";
    }
}

}  // namespace engine
