/*
 * Loads the deployment's settings from JSON and hands out copies of them under one mutex.
 * loadFile() reads the text and passes it to loadText(), which checks it key by key against a
 * table. The results gather in a separate Values object that setValues() installs only after every
 * key has passed. Failures go through fail(), which records the message that lastError() returns.
 */
#include "service/DeploymentSettings.h"

#include <json/json.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/JsonReader.h"
#include "net/Request.h"

namespace {

enum class Kind { kUrl, kAccessKeyId, kSecret, kPlacement, kPath };

// Ties a JSON name to a member of Values through a pointer to member, so one loop can check and
// store every setting without code for each key.
struct Key {
    const char* name;
    std::string DeploymentSettings::Values::*field;
    Kind kind;
    bool required;
};

using V = DeploymentSettings::Values;

// A new member of Values is loaded only once it has a row here, and JSON keys without a row are
// ignored. The order also decides which problem is reported when a file has several.
const Key kKeys[] = {
    {"apiBaseUrl", &V::apiBaseUrl, Kind::kUrl, true},
    {"apiBaseUrlBr", &V::apiBaseUrlBr, Kind::kUrl, true},
    {"mmoBaseUrl", &V::mmoBaseUrl, Kind::kUrl, true},
    {"accessKeyId", &V::accessKeyId, Kind::kAccessKeyId, true},
    {"signingSecret", &V::signingSecret, Kind::kSecret, true},
    {"caBundle", &V::caBundle, Kind::kPath, false},
    {"cloudBaseUrl", &V::cloudBaseUrl, Kind::kUrl, false},
    {"webSiteUrl", &V::webSiteUrl, Kind::kUrl, false},
    {"webSiteUrlBr", &V::webSiteUrlBr, Kind::kUrl, false},
    {"newsBaseUrl", &V::newsBaseUrl, Kind::kUrl, false},
    {"newspaperUrl", &V::newspaperUrl, Kind::kUrl, false},
    {"radioStreamUrl", &V::radioStreamUrl, Kind::kUrl, false},
    {"radioPlayerUrl", &V::radioPlayerUrl, Kind::kUrl, false},
    {"ebooksStoreUrl", &V::ebooksStoreUrl, Kind::kUrl, false},
    {"musicChannelUrl", &V::musicChannelUrl, Kind::kUrl, false},
    {"videoChannelUrl", &V::videoChannelUrl, Kind::kUrl, false},
    {"videoChannelUrlBr", &V::videoChannelUrlBr, Kind::kUrl, false},
    {"playlistUrl", &V::playlistUrl, Kind::kUrl, false},
    {"secondPlaylistUrl", &V::secondPlaylistUrl, Kind::kUrl, false},
    {"cinemaSiteUrl", &V::cinemaSiteUrl, Kind::kUrl, false},
    {"rocaflinSiteUrl", &V::rocaflinSiteUrl, Kind::kUrl, false},
    {"comicSiteUrl", &V::comicSiteUrl, Kind::kUrl, false},
    {"blogUrl", &V::blogUrl, Kind::kUrl, false},
    {"blogUrlBr", &V::blogUrlBr, Kind::kUrl, false},
    {"bigBannerPlacementId", &V::bigBannerPlacementId, Kind::kPlacement, false},
    {"mediumBannerPlacementId", &V::mediumBannerPlacementId, Kind::kPlacement, false},
    {"smallBannerPlacementId", &V::smallBannerPlacementId, Kind::kPlacement, false},
    {"xSmallBannerPlacementId", &V::xSmallBannerPlacementId, Kind::kPlacement, false},
    {"devServerEnvironment", &V::devServerEnvironment, Kind::kUrl, false},
    {"devMMOEnvironment", &V::devMMOEnvironment, Kind::kUrl, false},
    {"minigamesDevHost", &V::minigamesDevHost, Kind::kUrl, false},
};

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. Empty text is
// accepted.
bool allOf(const std::string& text, bool (*accept)(char)) {
    for (char c : text) {
        if (!accept(c)) {
            return false;
        }
    }
    return true;
}

// Empty text is valid (not configured); otherwise an explanation of what is wrong.
std::string checkValue(const std::string& value, Kind kind) {
    // This applies to required keys too; loadText() rejects their empty values itself.
    if (value.empty()) {
        return std::string();
    }
    switch (kind) {
        case Kind::kUrl:
            // Checks the scheme and the characters, refusing spaces, control characters and DEL.
            // The rest of the address is not parsed.
            if ((!startsWithNoCase(value, "http://") && !startsWithNoCase(value, "https://")) ||
                !allOf(value, [](char c) { return c > ' ' && c != 0x7f; })) {
                return "must be an http or https address without spaces";
            }
            break;
        case Kind::kAccessKeyId:
            if (value.size() != 20 ||
                !allOf(value, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); })) {
                return "must be 20 upper-case letters or digits";
            }
            break;
        case Kind::kSecret:
            if (value.size() != 40 || !allOf(value, [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
                })) {
                return "must be 40 characters of the Base64 alphabet";
            }
            break;
        case Kind::kPlacement:
            if (value.size() != 16 ||
                !allOf(value, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
                return "must be 16 lower-case hexadecimal digits";
            }
            break;
        case Kind::kPath:
            // JSON text can carry a NUL through an escape, and a C function given such a path
            // would stop reading there.
            if (value.find('\0') != std::string::npos) {
                return "must be a file path";
            }
            break;
    }
    return std::string();
}

}  // namespace

DeploymentSettings* DeploymentSettings::sharedSettings() {
    static DeploymentSettings settings;
    return &settings;
}

// Returns false so that callers can report and leave in one statement. It locks the mutex itself,
// which is not recursive, so it must not be called with the lock held.
bool DeploymentSettings::fail(const std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastError_ = error;
    return false;
}

bool DeploymentSettings::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return fail("settings file \"" + path + "\" cannot be read");
    }
    std::string text;
    char chunk[4096];
    // The last, partial read sets the stream's fail state but still delivers bytes, which the
    // gcount() test keeps. A 5000-byte file arrives as 4096 and then 904 bytes, and the next read
    // gets none and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Testing inside the loop stops a huge file at most one chunk past the limit. A file of
        // exactly 1048576 bytes is accepted.
        if (text.size() > kMaxFileSize) {
            return fail("settings file \"" + path + "\" is larger than 1 MiB");
        }
    }
    // Reaching the end also sets the fail state, so only bad() tells a real read error from a
    // normal finish.
    if (in.bad()) {
        return fail("settings file \"" + path + "\" cannot be read");
    }
    if (!loadText(text)) {
        // loadText() has released the mutex by now, so it can be taken again to put the path
        // before the message, as in: settings file "a.json": not a JSON object.
        std::lock_guard<std::mutex> lock(mutex_);
        lastError_ = "settings file \"" + path + "\": " + lastError_;
        return false;
    }
    return true;
}

bool DeploymentSettings::loadText(const std::string& json) {
    eng::JsonReader::Options options;
    options.allowComments = false;
    options.strict = true;
    Json::Value root;
    std::string errors;
    const bool parsed =
        eng::JsonReader::parse(json.data(), json.data() + json.size(), root, &errors, options);
    if (!parsed) {
        // Trailing line breaks and spaces are trimmed so that the closing bracket follows the
        // parser's message directly.
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' ')) {
            errors.pop_back();
        }
        return fail("not valid JSON (" + errors + ")");
    }
    if (!root.isObject()) {
        return fail("not a JSON object");
    }
    // Collected apart from the live values, so a failure at a later key leaves those untouched.
    Values loaded;
    for (const Key& key : kKeys) {
        // This find() takes the key as a begin and end pointer, hence the length computation, and
        // returns null for an absent key instead of adding it. An explicit JSON null counts as
        // absent.
        const Json::Value* value = root.find(key.name, key.name + std::char_traits<char>::length(key.name));
        if (value == nullptr || value->isNull()) {
            if (key.required) {
                return fail(std::string("required key \"") + key.name + "\" is missing");
            }
            continue;
        }
        if (!value->isString()) {
            return fail(std::string("key \"") + key.name + "\" must be a text");
        }
        const std::string text = value->asString();
        const std::string problem = checkValue(text, key.kind);
        // checkValue() words its answer to follow the key's name, as in: key "caBundle" must be a
        // file path.
        if (!problem.empty()) {
            return fail(std::string("key \"") + key.name + "\" " + problem);
        }
        // Needed because checkValue() passes empty text as not configured.
        if (key.required && text.empty()) {
            return fail(std::string("required key \"") + key.name + "\" is empty");
        }
        loaded.*key.field = text;
    }
    setValues(loaded);
    return true;
}

std::string DeploymentSettings::lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

// Copies all values under one lock, so they belong to the same load. Calling the single getters
// one after another could straddle a change made by another thread.
DeploymentSettings::Values DeploymentSettings::values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
}

void DeploymentSettings::setValues(const Values& values) {
    {
        // The inner block ends the lock before the HTTP layer is called, so no outside code runs
        // with the mutex held. The call below reads the parameter, not the shared member, and so
        // needs no lock.
        std::lock_guard<std::mutex> lock(mutex_);
        values_ = values;
        lastError_.clear();
    }
    httphelper::Request::setCABundle(values.caBundle);
}

// This getter and those after it return by value, because a reference would be read after the lock
// is gone, while setValues() might be replacing the string.
std::string DeploymentSettings::apiBaseUrl() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.apiBaseUrl;
}

std::string DeploymentSettings::apiBaseUrlBr() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.apiBaseUrlBr;
}

std::string DeploymentSettings::mmoBaseUrl() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.mmoBaseUrl;
}

std::string DeploymentSettings::accessKeyId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.accessKeyId;
}

std::string DeploymentSettings::signingSecret() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.signingSecret;
}
