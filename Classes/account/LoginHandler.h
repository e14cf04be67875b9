#pragma once

#include <string>

#include "service/LoginDTO.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "sync/SynchronizerDelegate.h"

// Logs a user in with the service, starts the session and its first synchronisation. Use on the
// drawing thread.
class LoginHandler : public TarveloRequestAsyncDelegate, public SynchronizerDelegate {
public:
    static constexpr long kLoginRequest = 0;
    static constexpr long kCloudKeyRequest = 1;
    static constexpr const char* kGeoIPHeader = "GeoIP_Country_code:";

    ~LoginHandler() override;

    // False when the request could not be sent.
    bool sendLoginRequest(const std::string& username, const std::string& password,
                          const std::string& userData);

    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override;
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override;

    void onSynchronizerStarted(UserDataSynchronizer* /*synchronizer*/) override {}
    void onSynchronizerFinished(UserDataSynchronizer* /*synchronizer*/) override {}
    void onSynchronizerError(UserDataSynchronizer* /*synchronizer*/) override {}

protected:
    virtual void onLoginFinished(const LoginDTO& record, const std::string& userData) = 0;
    virtual void onLoginFailed(const std::string& userData) = 0;

    // Moves the anonymous data first when `import`; starts the session, caches `password` (when
    // given) now that the user's row exists, and asks for the cloud key.
    void startSessionAfterLogin(bool import, const LoginDTO& record,
                                const std::string& password = std::string());

private:
    void onLoginAnswer(const httphelper::Response& response);
    // Runs the session's synchronisation for the user the cloud key was asked for.
    void synchronizeFor(const std::string& username, const std::string& cloudKey);
};
