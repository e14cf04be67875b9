#pragma once

#include <ctime>
#include <string>

// Addresses of the web pages and streams the app opens outside the REST interface, by interface
// language. An empty answer means the page does not exist in that language (or is not configured).
class URLsManager {
public:
    enum URLId {
        kEBooksStore = 0,
        kMusicVideoChannel = 1,
        kVideoChannel = 2,
        kVideoPlaylist = 3,
        kSecondVideoPlaylist = 4,
        kCinemaSite = 5,
        kRocaflinSite = 6,
        kPasswordChange = 7,
        kParentsAccess = 8,
        kRegistration = 9,
        kComicSite = 10,
        kWebSiteHome = 11,
        kBlog = 12,
        kRadioPlayer = 13,
        kRadioStream = 14,
        kRules = 15,
        kMMOProfile = 16,
        kMMOAvatarCard = 17,
        kMMOHome = 18,
        kMMOWorld = 19,
    };

    static URLsManager* sharedURLsManager();

    std::string getURL(int id) const;
    // The developer panel's custom online-world environment when set, else the configured base.
    std::string mmoURLPrefix() const;
    // "&lan=pt" for Portuguese, then "&time=" and the Unix time in seconds.
    std::string mmoURLSuffix() const;
    std::string mmoURLSuffix(std::time_t now) const;

private:
    URLsManager() = default;
};
