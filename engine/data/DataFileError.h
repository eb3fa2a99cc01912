#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Where a bad value stands in a scene, template or asset file. Empty parts are unknown or do not
// apply (an asset has no object; a malformed file has neither object nor field).
struct DataFileLocation {
    std::string file{};     // the file as it was named, or the name of an in-memory source
    std::string object{};   // path of the object within the file ("Canvas/Panel/Button")
    std::string component{};  // registered component type
    std::string field{};    // field or member name ("TimeLeft", "position")
};

// A scene, template or asset file that is refused as a whole. what() is one line naming the file,
// the object, the component and the field, then the reason.
class DataFileError : public std::runtime_error {
public:
    DataFileError(DataFileLocation where, std::string reason);

    const DataFileLocation& Where() const { return where_; }
    const std::string& Reason() const { return reason_; }

    // The same error with the unknown parts of its location taken from outer.
    DataFileError Within(const DataFileLocation& outer) const;

private:
    static std::string Compose(const DataFileLocation& where, const std::string& reason);

    DataFileLocation where_;
    std::string reason_;
};

}  // namespace engine
