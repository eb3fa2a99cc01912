/*
 * Reads the consent part of the ad settings, starting from the struct's defaults and overwriting
 * one field for each member found; an empty object gives the defaults. The loop goes by the keys
 * present, so an unknown member ends in the last branch. Any bad member throws, so no half-read
 * settings reach the caller.
 */
#include "engine/advertising/ConsentSettings.h"

#include <stdexcept>

namespace engine {

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw std::invalid_argument("ad settings, consent." + where + ": " + what);
}

std::string Text(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string()) Refuse(where, "expected a text");
    return value.get<std::string>();
}

}  // namespace

ConsentSettings ConsentSettings::FromJson(const nlohmann::json& object) {
    // Thrown directly because Refuse puts "consent." before a member name, and here there is none.
    if (!object.is_object()) throw std::invalid_argument("ad settings, consent: expected an object");
    ConsentSettings settings;
    for (const auto& [key, value] : object.items()) {
        if (key == "gather") {
            const std::string name = Text(value, key);
            if (name == "OBTAINED") settings.gather = Gather::Obtained;
            else if (name == "NOT_REQUIRED") settings.gather = Gather::NotRequired;
            else if (name == "DISMISSED") settings.gather = Gather::Dismissed;
            else if (name == "ERROR") settings.gather = Gather::Error;
            else Refuse(key, "expected \"OBTAINED\", \"NOT_REQUIRED\", \"DISMISSED\" or \"ERROR\"");
        } else if (key == "message") {
            // Stored whatever "gather" says, so the order of the members does not matter.
            settings.errorMessage = Text(value, key);
        } else if (key == "privacyOptionsRequired") {
            if (!value.is_boolean()) Refuse(key, "expected true or false");
            settings.privacyOptionsRequired = value.get<bool>();
        } else if (key == "formError") {
            settings.formError = Text(value, key);
        } else if (key == "seconds") {
            // Negating the whole range test refuses NaN as well, since its comparisons are false.
            if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 3600))
                Refuse(key, "expected seconds from 0 to 3600 (an hour)");
            settings.seconds = value.get<float>();
        } else {
            throw std::invalid_argument("ad settings, consent: unknown member \"" + key + "\"");
        }
    }
    return settings;
}

}  // namespace engine
