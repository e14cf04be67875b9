#pragma once

#include <string>

#include "service/DeploymentSettings.h"
#include "service/ServiceEnvironment.h"

// Deployment values of the local stand-in (its own credentials, never a real deployment's), with
// the language and developer overrides back at their defaults.
inline DeploymentSettings::Values standInSettings(const std::string& base) {
    DeploymentSettings::Values v;
    v.apiBaseUrl = base + "/es/api";
    v.apiBaseUrlBr = base + "/br/api";
    v.mmoBaseUrl = base + "/mmo/";
    v.accessKeyId = "AKIDTEST0123456789AB";
    v.signingSecret = "c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw==";
    v.cloudBaseUrl = base + "/cloud";
    v.webSiteUrl = base + "/web/es";
    v.webSiteUrlBr = base + "/web/br/";
    return v;
}

inline void useSettings(const DeploymentSettings::Values& values) {
    DeploymentSettings::sharedSettings()->setValues(values);
    ServiceEnvironment::setPortuguese(false);
    ServiceEnvironment::setCustomServerEnvironment("");
    ServiceEnvironment::setCustomMMOEnvironment("");
}
