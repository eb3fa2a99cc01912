#pragma once

#include <string>

// Opens a link of the product settings (ProductInfo::ClsLinks) in the browser. An empty link is
// one the product settings do not set: nothing opens and a warning names the operation, as in
// "RateUs(): no link is set in the product settings". Main thread only.
void OpenProductLink(const std::string& url, const char* operation);
