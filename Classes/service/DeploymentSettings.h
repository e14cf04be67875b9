#pragma once

#include <mutex>
#include <string>

// The deployment's configuration: service addresses, signing credentials, outside web addresses
// and ad placements. Read from a flat JSON object of text values; every address key is optional
// (an empty address means the deployment has none) except the five marked required.
//
//   apiBaseUrl*, apiBaseUrlBr*   REST base of the main and the Brazilian deployment
//   mmoBaseUrl*                  web client of the online world
//   accessKeyId*                 20 upper-case letters or digits
//   signingSecret*               40 characters of the Base64 alphabet
//   caBundle                     extra certificate file for TLS peers (a path)
//   cloudBaseUrl                 base of the users' cloud folders
//   webSiteUrl, webSiteUrlBr     the service's web site, main and Brazilian
//   newsBaseUrl                  resource folder of the product's site (news list and pictures)
//   newspaperUrl                 the newspaper's humour page (daily comic)
//   radioStreamUrl, radioPlayerUrl
//   ebooksStoreUrl               store search page for the product's e-books
//   musicChannelUrl, videoChannelUrl, videoChannelUrlBr, playlistUrl, secondPlaylistUrl
//   cinemaSiteUrl, rocaflinSiteUrl, comicSiteUrl, blogUrl, blogUrlBr
//   bigBannerPlacementId, mediumBannerPlacementId, smallBannerPlacementId, xSmallBannerPlacementId
//                                16 lower-case hexadecimal digits each
//   devServerEnvironment, devMMOEnvironment   development service and online world (debug panel)
//   minigamesDevHost             development host of the remote minigames
//
// Every method is thread-safe.
class DeploymentSettings {
public:
    struct Values {
        std::string apiBaseUrl;
        std::string apiBaseUrlBr;
        std::string mmoBaseUrl;
        std::string accessKeyId;
        std::string signingSecret;
        std::string caBundle;
        std::string cloudBaseUrl;
        std::string webSiteUrl;
        std::string webSiteUrlBr;
        std::string newsBaseUrl;
        std::string newspaperUrl;
        std::string radioStreamUrl;
        std::string radioPlayerUrl;
        std::string ebooksStoreUrl;
        std::string musicChannelUrl;
        std::string videoChannelUrl;
        std::string videoChannelUrlBr;
        std::string playlistUrl;
        std::string secondPlaylistUrl;
        std::string cinemaSiteUrl;
        std::string rocaflinSiteUrl;
        std::string comicSiteUrl;
        std::string blogUrl;
        std::string blogUrlBr;
        std::string bigBannerPlacementId;
        std::string mediumBannerPlacementId;
        std::string smallBannerPlacementId;
        std::string xSmallBannerPlacementId;
        std::string devServerEnvironment;
        std::string devMMOEnvironment;
        std::string minigamesDevHost;
    };

    static constexpr std::size_t kMaxFileSize = 1 << 20;

    static DeploymentSettings* sharedSettings();

    // On success the file's values replace the current ones (keys it lacks become empty) and the
    // certificate file is handed to the HTTP layer. On failure nothing changes and lastError()
    // tells why; the error never quotes the signing secret.
    bool loadFile(const std::string& path);
    bool loadText(const std::string& json);
    std::string lastError() const;

    Values values() const;
    // Replaces every value without checks (start-up defaults and tests).
    void setValues(const Values& values);

    std::string apiBaseUrl() const;
    std::string apiBaseUrlBr() const;
    std::string mmoBaseUrl() const;
    std::string accessKeyId() const;
    std::string signingSecret() const;

private:
    bool fail(const std::string& error);

    mutable std::mutex mutex_;
    Values values_;
    std::string lastError_;
};
