/*
 * Carries a login through two service requests and into synchronisation, telling the answers apart
 * by their tag. An accepted login goes to the subclass through onLoginFinished, and the subclass
 * continues with startSessionAfterLogin. That starts the session and asks for the cloud key, and
 * synchronizeFor runs whether or not a key arrives. The user data of the login request belongs to
 * the caller, while that of the key request is the username.
 */
#include "account/LoginHandler.h"

#include <json/json.h>

#include <map>
#include <memory>

#include "account/AnonymousDataExporter.h"
#include "account/PasswordCache.h"
#include "account/SessionManager.h"
#include "host/Analytics.h"
#include "service/CloudKeyRequest.h"
#include "service/JsonAccess.h"
#include "service/LoginRequest.h"
#include "service/ResponseParser.h"
#include "sync/UserDataSynchronizer.h"

// synchronizeFor hands this object to the synchroniser as a bare pointer, so a run still under way
// must be cancelled before the handler disappears.
LoginHandler::~LoginHandler() {
    Session* session = SessionManager::instance()->currentSession();
    if (session != nullptr && session->getSynchronizer() != nullptr) {
        // Only this handler's run: another caller's run keeps its callbacks.
        session->getSynchronizer()->cancelSynchronization(this);
    }
}

bool LoginHandler::sendLoginRequest(const std::string& username, const std::string& password,
                                    const std::string& userData) {
    auto request = std::make_shared<LoginRequest>();
    if (!request->init(username, password)) {
        return false;
    }
    request->setUserData(userData);
    return request->sendAsync(kLoginRequest, this);
}

void LoginHandler::onTarveloRequestFinish(long tag, const httphelper::Response& response) {
    if (tag == kLoginRequest) {
        onLoginAnswer(response);
        return;
    }
    if (tag != kCloudKeyRequest) {
        return;
    }
    std::string key;
    Json::Value answer;
    if (!JsonAccess::parse(std::string(response.body.begin(), response.body.end()), answer) ||
        !JsonAccess::getString(answer, "cloudfolder_key", key)) {
        // An unreadable answer counts as having no key: the synchronisation still runs, only
        // without linking a folder.
        key.clear();
    }
    synchronizeFor(response.userData, key);
}

void LoginHandler::onTarveloRequestError(long tag, const httphelper::Response& response,
                                         ErrorReason /*reason*/) {
    if (tag == kLoginRequest) {
        Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionLoginError);
        onLoginFailed(response.userData);
    } else if (tag == kCloudKeyRequest) {
        synchronizeFor(response.userData, std::string());
    }
}

void LoginHandler::onLoginAnswer(const httphelper::Response& response) {
    LoginDTO record;
    // The anonymous user's name belongs to this device only; no account may take it over.
    if (!ResponseParser::parse(response.body, record) ||
        record.profile.username == Session::kAnonymousUsername) {
        Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionLoginError);
        onLoginFailed(response.userData);
        return;
    }
    record.startedLocation = Session::kStartedLocationOther;
    if (!response.headers.empty()) {
        // The map is seeded with the one header of interest. If no value is found it stays empty,
        // differs from "AR", and the location remains kStartedLocationOther.
        std::map<std::string, std::string> values{{kGeoIPHeader, std::string()}};
        ResponseParser::parseResponseHeaders(response.headers, values);
        if (values[kGeoIPHeader] == "AR") {
            record.startedLocation = Session::kStartedLocationArgentina;
        }
    }
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionLoginOk);
    onLoginFinished(record, response.userData);
}

void LoginHandler::startSessionAfterLogin(bool import, const LoginDTO& record, const std::string& password) {
    if (import) {
        // The target is the username in the service's record, not the text the user typed; the
        // password cache and the key request use the same name.
        AnonymousDataExporter::exportTo(record.profile.username);
    }
    if (SessionManager::startSession(record) == nullptr) {
        // No synchroniser exists at this point, so overrides of onSynchronizerError must accept
        // null.
        onSynchronizerError(nullptr);
        return;
    }
    if (!password.empty()) {
        PasswordCache::save(record.profile.username, password);
    }
    auto request = std::make_shared<CloudKeyRequest>();
    // Failing to prepare or to send the key request is not fatal: both cases fall through to a
    // synchronisation without a key. Once it is sent, synchronizeFor is called from the answer or
    // the error instead, so it must not also run here.
    if (request->init(record.accessToken)) {
        request->setUserData(record.profile.username);
        if (request->sendAsync(kCloudKeyRequest, this)) {
            return;
        }
    }
    synchronizeFor(record.profile.username, std::string());
}

void LoginHandler::synchronizeFor(const std::string& username, const std::string& cloudKey) {
    Session* session = SessionManager::instance()->currentSession();
    UserDataSynchronizer* synchronizer = session != nullptr ? session->getSynchronizer() : nullptr;
    // A null session also yields a null synchroniser, so the first test protects the getUsername
    // call in the second.
    if (synchronizer == nullptr || session->getUsername() != username) {
        // The session changed while the key was on its way: it is not this user's folder to link.
        onSynchronizerError(nullptr);
        return;
    }
    // The link is made before the run starts. An empty key skips this step and leaves any existing
    // link alone.
    if (!cloudKey.empty()) {
        synchronizer->linkCloudFolder(cloudKey);
    }
    if (!synchronizer->synchronize(this) &&
        synchronizer->currentState() == UserDataSynchronizer::kStateRunning) {
        // Another caller's run of this session is under way and brings the data up to date.
        onSynchronizerFinished(synchronizer);
    }
}
