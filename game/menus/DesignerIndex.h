#pragma once

#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace menus {

// Element `index` of a designer-set list; an index outside it is a DesignerValueError naming the
// field, so a bad scene value stops the step instead of reading out of bounds.
template <class T>
const T& Element(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        throw engine::DesignerValueError(std::string(field) + ": index " + std::to_string(index) +
                                         " is out of range (" + std::to_string(list.size()) +
                                         " elements)");
    }
    return list[static_cast<size_t>(index)];
}

}  // namespace menus
