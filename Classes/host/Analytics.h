#pragma once

#include <string>

// Process-wide façade over the host's analytics object: screens and events are sent as the words the
// analytics reports are keyed by.
class Analytics {
public:
    enum Screen {
        kScreenCatalog = 1,
        kScreenComicsCreator = 2,
        kScreenEbooks = 3,
        kScreenFriends = 4,
        kScreenTarviTools = 5,
        kScreenDailyComic = 6,
        kScreenMinigames = 7,
        kScreenWallpapers = 8,
        kScreenMessages = 9,
        kScreenProfile = 10,
        kScreenHouse = 11,
        kScreenMMO = 12,
    };
    enum EventCategory {
        kCategoryCatalog = 1,
        kCategoryBrowsers = 2,
        kCategoryWebRadio = 3,
        kCategoryMinigames = 4,
        kCategoryHome = 5,
        kCategoryTarviTools = 6,
        kCategoryUser = 7,
        kCategoryAds = 10,
    };
    enum EventAction {
        kActionClick = 1,
        kActionPurchaseSucceeded = 2,
        kActionPurchaseFailed = 3,
        kActionLoginOk = 4,
        kActionLoginError = 5,
    };

    static Analytics* sharedAnalytics();

    // False when the value has no word (nothing is sent) or the host cannot take it.
    bool trackScreen(Screen screen);
    bool trackEvent(EventCategory category, EventAction action, const std::string& label = "");

    // The words sent; false for a value outside the lists.
    static bool screenWord(Screen screen, std::string& word);
    static bool categoryWord(EventCategory category, std::string& word);
    static bool actionWord(EventAction action, std::string& word);

private:
    Analytics() = default;
};
