#pragma once

#include <string>
#include <string_view>

namespace engine {

// The shortest decimal text that reads back as the same float: 20 gives "20", 2.5f "2.5", 0.1f
// "0.1". Any thread.
std::string ShortestText(float value);

// Reads the whole text as a float ("2.5", "1e3"); false, leaving value alone, when it is empty,
// starts with a space or has anything after the number. Any thread.
bool ParseFloat(std::string_view text, float& value);

}  // namespace engine
