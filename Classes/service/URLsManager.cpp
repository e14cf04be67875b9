/*
 * Turns a page id into an address, using the deployment settings and the interface language.
 * getURL reads both again on each call, so a changed setting shows in the next answer. Site pages
 * and online-world pages are a base joined with a fixed path, and the world's base comes from
 * mmoURLPrefix. getURL does not add mmoURLSuffix; a caller that wants the language and time
 * appends it.
 */
#include "service/URLsManager.h"

#include "service/DeploymentSettings.h"
#include "service/ServiceEnvironment.h"

namespace {

// Joins a configured base and a path that starts with '/', whether or not the base ends with one.
std::string join(std::string base, const std::string& path) {
    // An empty base must stay empty: returning the bare path would look like a configured page to
    // the caller.
    if (base.empty()) {
        return std::string();
    }
    // Drops all trailing slashes, so "base" and "base//" joined with "/x" both give "base/x".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + path;
}

}  // namespace

URLsManager* URLsManager::sharedURLsManager() {
    static URLsManager manager;
    return &manager;
}

std::string URLsManager::getURL(int id) const {
    const DeploymentSettings::Values v = DeploymentSettings::sharedSettings()->values();
    const bool pt = ServiceEnvironment::isPortuguese();
    const std::string site = pt ? v.webSiteUrlBr : v.webSiteUrl;
    // For pages with no Portuguese counterpart: the answer is empty in that language, whatever is
    // configured.
    auto spanishOnly = [pt](const std::string& value) { return pt ? std::string() : value; };
    switch (id) {
        case kEBooksStore:
            return spanishOnly(v.ebooksStoreUrl);
        case kMusicVideoChannel:
            return spanishOnly(v.musicChannelUrl);
        case kVideoChannel:
            return pt ? v.videoChannelUrlBr : v.videoChannelUrl;
        case kVideoPlaylist:
            return spanishOnly(v.playlistUrl);
        case kSecondVideoPlaylist:
            return spanishOnly(v.secondPlaylistUrl);
        case kCinemaSite:
            return spanishOnly(v.cinemaSiteUrl);
        case kRocaflinSite:
            return spanishOnly(v.rocaflinSiteUrl);
        case kPasswordChange:
            return join(site, "/inicio/modificar-password.html");
        case kParentsAccess:
            return join(site, "/inicio/padres-ingreso.html");
        case kRegistration: {
            const std::string page = join(site, "/inicio/registro.html");
            // Checked before the query is added; otherwise an unconfigured site would give a
            // non-empty string holding only the query.
            if (page.empty()) {
                return page;
            }
            return page + "?utm_source=app&utm_medium=registro&tarvelo_partner=app" +
                   "&callback_url=mundotarvelo://register&user_properties=" + "[\"username\",\"password\"]";
        }
        case kComicSite:
            return spanishOnly(v.comicSiteUrl);
        case kWebSiteHome:
            return join(site, "/");
        case kBlog:
            return pt ? v.blogUrlBr : v.blogUrl;
        case kRadioPlayer:
            return v.radioPlayerUrl;
        case kRadioStream:
            return v.radioStreamUrl;
        case kRules:
            return join(site, "/inicio/reglamento.html");
        case kMMOProfile:
            return join(mmoURLPrefix(), "/index.html?screen=Profile");
        case kMMOAvatarCard:
            return join(mmoURLPrefix(), "/index.html?screen=AvatarCard");
        case kMMOHome:
            return join(mmoURLPrefix(), "/index.html?screen=Home");
        case kMMOWorld:
            return join(mmoURLPrefix(), "/index.html?screen=MMO");
        default:
            return std::string();
    }
}

std::string URLsManager::mmoURLPrefix() const {
    const std::string custom = ServiceEnvironment::customMMOEnvironment();
    return custom.empty() ? DeploymentSettings::sharedSettings()->mmoBaseUrl() : custom;
}

std::string URLsManager::mmoURLSuffix() const {
    return mmoURLSuffix(std::time(nullptr));
}

std::string URLsManager::mmoURLSuffix(std::time_t now) const {
    // Starts with "&", so it fits only after an address that already has a query, such as
    // "?screen=Home". With a time of 100, Portuguese gives "&lan=pt&time=100" and other languages
    // "&time=100".
    std::string suffix = ServiceEnvironment::isPortuguese() ? "&lan=pt" : "";
    return suffix + "&time=" + std::to_string(static_cast<long long>(now));
}
