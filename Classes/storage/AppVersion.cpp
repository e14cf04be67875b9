/*
 * Compares the running version with the one kept in the preferences and empties two stores when
 * they differ. The version text comes from provider functions, which must be set before
 * handleVersionChange() runs: without them both parts are empty and the key is just "_".
 */
#include "storage/AppVersion.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "storage/CatalogItemsDAO.h"
#include "storage/MessageWhitelistDAO.h"

namespace {

struct Providers {
    std::mutex mutex;
    std::function<std::string()> appVersion;
    std::function<std::string()> buildVersion;
};

Providers& providers() {
    static Providers instance;
    return instance;
}

// Copies the provider under the lock but calls it after the lock is released, so a provider that
// itself calls setVersionProviders() does not deadlock on the mutex.
std::string ask(std::function<std::string()> Providers::*which) {
    std::function<std::string()> provider;
    {
        std::lock_guard<std::mutex> lock(providers().mutex);
        provider = providers().*which;
    }
    return provider ? provider() : std::string();
}

}  // namespace

void AppVersion::setVersionProviders(std::function<std::string()> appVersion,
                                     std::function<std::string()> buildVersion) {
    std::lock_guard<std::mutex> lock(providers().mutex);
    providers().appVersion = std::move(appVersion);
    providers().buildVersion = std::move(buildVersion);
}

std::string AppVersion::getAppVersion() {
    return ask(&Providers::appVersion);
}

std::string AppVersion::getBuildVersion() {
    return ask(&Providers::buildVersion);
}

std::string AppVersion::versionKey() {
    return getAppVersion() + "_" + getBuildVersion();
}

bool AppVersion::handleVersionChange() {
    const std::string current = versionKey();
    eng::Prefs* prefs = eng::Prefs::instance();
    const std::string stored = prefs->getString(kLatestVersionDefaultsKey, "");
    eng::logf("Version = %s", current.c_str());
    // With no version on record there is nothing to compare, so the current one is stored, both
    // stores are left alone and no change is reported.
    if (stored.empty()) {
        prefs->setString(kLatestVersionDefaultsKey, current);
        prefs->flush();
        return false;
    }
    if (stored == current) {
        return false;
    }
    {
        MessageWhitelistDAO whitelist;
        whitelist.deleteWhitelist();
    }
    {
        CatalogItemsDAO catalog;
        catalog.deleteAllItems();
    }
    // Recorded after the deletions, so a start interrupted during them still finds the old version
    // next time and repeats them.
    prefs->setString(kLatestVersionDefaultsKey, current);
    prefs->flush();
    return true;
}
