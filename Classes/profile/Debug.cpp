/*
 * Passes the custom addresses through to ServiceEnvironment, reads the development ones from
 * DeploymentSettings at each call, and keeps just the minigames flag itself.
 */
#include "profile/Debug.h"

#include <atomic>

#include "service/DeploymentSettings.h"
#include "service/ServiceEnvironment.h"
#include "storage/CatalogItemsDAO.h"

namespace {

// Atomic, so a reader on another thread needs no lock.
std::atomic<bool> minigamesDebugMode{false};

}  // namespace

std::string Debug::getCustomServerEnvironment() {
    return ServiceEnvironment::customServerEnvironment();
}

void Debug::setCustomServerEnvironment(const std::string& base) {
    ServiceEnvironment::setCustomServerEnvironment(base);
    // The address is not compared with the previous one, so setting the same address again empties
    // the catalogue too.
    CatalogItemsDAO().deleteAllItems();
}

std::string Debug::getCustomMMOEnvironment() {
    return ServiceEnvironment::customMMOEnvironment();
}

void Debug::setCustomMMOEnvironment(const std::string& base) {
    ServiceEnvironment::setCustomMMOEnvironment(base);
}

bool Debug::getMinigamesIsDebugMode() {
    return minigamesDebugMode.load();
}

void Debug::setMinigamesIsDebugMode(bool on) {
    minigamesDebugMode.store(on);
}

std::string Debug::kDevlopServerEnvironment() {
    return DeploymentSettings::sharedSettings()->values().devServerEnvironment;
}

std::string Debug::kDevlopMMOEnvironment() {
    return DeploymentSettings::sharedSettings()->values().devMMOEnvironment;
}
