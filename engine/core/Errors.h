#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code dereferences a reference that is none: never set, or its target destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when a designer-set index or value is out of range for what it selects.
class DesignerValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
