#pragma once

#include <string>

// The product's store links opened by the rating and more-games buttons. Product data: the host
// fills them from the product's settings when it starts; empty means not configured, and a button
// whose link is empty opens nothing (a warning is logged). Main thread only.
struct ProductLinks {
    // The product's page in the store.
    inline static std::string RateUsLink;
    // The maker's developer page in the store.
    inline static std::string MoreGamesLink;

    // Opens the link in the browser, or logs that it is not configured.
    static void Open(const std::string& link, const char* what);
};
