/*
 * Turns screen, category and action values into Spanish or English words and sends them to the
 * host's analytics object through the bridge. The three word functions do the translation and
 * report through their result whether a word exists; trackScreen and trackEvent translate first
 * and call the host only when that succeeds. No state is kept between calls, so nothing has to be
 * set up before the first one.
 */
#include "host/Analytics.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

// Made on first use and never deleted, so it stays usable by code that runs while the process is
// shutting down.
Analytics* Analytics::sharedAnalytics() {
    static Analytics* instance = new Analytics();
    return instance;
}

// The result, not the text in word, tells whether the value is known: for a value outside the
// switch word is left as the caller had it. A new Screen value needs a case here, or trackScreen
// drops it without calling the host.
bool Analytics::screenWord(Screen screen, std::string& word) {
    switch (screen) {
        case kScreenCatalog:
            word = "catalogo";
            return true;
        case kScreenComicsCreator:
            word = "creador de historietas";
            return true;
        case kScreenEbooks:
            word = "ebooks";
            return true;
        case kScreenFriends:
            word = "amigos";
            return true;
        case kScreenTarviTools:
            word = "tarvitools";
            return true;
        case kScreenDailyComic:
            word = "historieta del dia";
            return true;
        case kScreenMinigames:
            word = "miniuegos";
            return true;
        case kScreenWallpapers:
            word = "wallpapers";
            return true;
        case kScreenMessages:
            word = "";
            return true;
        case kScreenProfile:
            word = "perfil";
            return true;
        case kScreenHouse:
            word = "casa";
            return true;
        case kScreenMMO:
            word = "mmo";
            return true;
    }
    return false;
}

// Same contract as screenWord. The texts are separate from the screen ones, so changing a word in
// one switch does not change the other.
bool Analytics::categoryWord(EventCategory category, std::string& word) {
    switch (category) {
        case kCategoryCatalog:
            word = "catalogo";
            return true;
        case kCategoryBrowsers:
            word = "browsers";
            return true;
        case kCategoryWebRadio:
            word = "web radio";
            return true;
        case kCategoryMinigames:
            word = "minijuegos";
            return true;
        case kCategoryHome:
            word = "home";
            return true;
        case kCategoryTarviTools:
            word = "tarvitools";
            return true;
        case kCategoryUser:
            word = "usuario";
            return true;
        case kCategoryAds:
            word = "ads";
            return true;
    }
    return false;
}

bool Analytics::actionWord(EventAction action, std::string& word) {
    switch (action) {
        case kActionClick:
            word = "click";
            return true;
        case kActionPurchaseSucceeded:
            word = "compra exitosa";
            return true;
        case kActionPurchaseFailed:
            word = "compra fallida";
            return true;
        case kActionLoginOk:
            word = "login ok";
            return true;
        case kActionLoginError:
            word = "login error";
            return true;
    }
    return false;
}

// True means that the bridge could make the call; whatever the host method itself answers is not
// looked at. Fetching the analytics object on each call lets a replaced back end take effect at
// once.
bool Analytics::trackScreen(Screen screen) {
    std::string word;
    if (!screenWord(screen, word)) {
        return false;
    }
    return HostBridge::sharedInstance()
        ->call(HostActivity::analytics(), "trackScreen", HostClasses::kStringArg, {HostValue::ofString(word)})
        .has_value();
}

// Both words must exist before anything is sent. For example kCategoryUser with kActionLoginOk and
// no label sends "usuario", "login ok" and an empty string: the label is passed even when empty,
// because the bridge refuses an argument list that does not fit the descriptor.
bool Analytics::trackEvent(EventCategory category, EventAction action, const std::string& label) {
    std::string cat;
    std::string act;
    if (!categoryWord(category, cat) || !actionWord(action, act)) {
        return false;
    }
    return HostBridge::sharedInstance()
        ->call(HostActivity::analytics(), "trackEvent", HostClasses::kThreeStrings,
               {HostValue::ofString(cat), HostValue::ofString(act), HostValue::ofString(label)})
        .has_value();
}
