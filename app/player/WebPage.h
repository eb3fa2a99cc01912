#pragma once

// The browser build's page (WebPage.cpp, web/pre.js).
namespace player {

// Replays the writes of the page's journal that the saved data folder may not hold yet; called
// once the data folder is loaded and set, before anything reads the store. Browser build only.
void ReplayPageJournal();

}  // namespace player
