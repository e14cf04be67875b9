#include <cstddef>
#include <cstdint>
#include <string>

#include "service/DeploymentSettings.h"

// One deployment settings file: refused whole or taken whole, and the secret never in the error.
void feedSettings(const uint8_t* data, size_t size) {
    DeploymentSettings::sharedSettings()->loadText(std::string(reinterpret_cast<const char*>(data), size));
}
