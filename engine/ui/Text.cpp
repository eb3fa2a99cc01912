/*
 * Makes a label's fields settable by name from data files; the label has no behaviour here.
 */
#include "engine/ui/Text.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
    return true;
}();
}  // namespace
}  // namespace engine
