/*
 * Builds the one-line message of a refused data file and lets outer callers fill in location parts
 * the thrower did not know.
 */
#include "engine/data/DataFileError.h"

namespace engine {

// The base is initialised first, so Compose reads both arguments before they are moved from.
DataFileError::DataFileError(DataFileLocation where, std::string reason)
    : std::runtime_error(Compose(where, reason)), where_(std::move(where)), reason_(std::move(reason)) {}

// Known parts win over outer's. Passing the bare reason_ composes the message afresh instead of
// nesting the old one.
DataFileError DataFileError::Within(const DataFileLocation& outer) const {
    DataFileLocation merged = where_;
    if (merged.file.empty()) merged.file = outer.file;
    if (merged.object.empty()) merged.object = outer.object;
    if (merged.component.empty()) merged.component = outer.component;
    if (merged.field.empty()) merged.field = outer.field;
    return DataFileError(std::move(merged), reason_);
}

std::string DataFileError::Compose(const DataFileLocation& where, const std::string& reason) {
    std::string text = "'" + where.file + "'";
    if (!where.object.empty()) text += ", object '" + where.object + "'";
    if (!where.component.empty()) text += ", component " + where.component;
    if (!where.field.empty()) text += ", field '" + where.field + "'";
    return text + ": " + reason;
}

}  // namespace engine
