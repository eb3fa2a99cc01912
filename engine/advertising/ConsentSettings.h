#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// What the test-mode consent service answers. Plain value; any thread.
struct ConsentSettings {
    // How gathering consent ends.
    enum class Gather {
        Obtained,     // the form was shown and the user consented
        NotRequired,  // no consent is needed where the user is
        Dismissed,    // consent is required, but the user closed the form without choosing
        Error,        // the consent information could not be obtained: errorMessage
    };

    Gather gather = Gather::NotRequired;
    std::string errorMessage = "The consent information could not be obtained";
    // Whether the privacy-options form must be offered once consent has been gathered.
    bool privacyOptionsRequired = false;
    // An error the privacy-options form ends with; empty: it closes normally.
    std::string formError;
    // Latency of both answers, seconds of real time.
    float seconds = 0.5f;

    // The runner's form, every member optional: {"gather": "OBTAINED" | "NOT_REQUIRED" |
    // "DISMISSED" | "ERROR", "message": TEXT, "privacyOptionsRequired": bool, "formError": TEXT,
    // "seconds": S}. Throws std::invalid_argument naming the member and what is wrong.
    static ConsentSettings FromJson(const nlohmann::json& object);
};

}  // namespace engine
