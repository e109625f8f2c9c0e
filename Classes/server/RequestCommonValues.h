#pragma once

#include <optional>
#include <string>

// Where the values common to every game-server form come from: the build's API
// credentials and server address, and the platform's request language, app version and
// device identifier. A value the platform does not supply is returned empty.
class RequestCommonValues {
public:
    struct Values {
        std::string apiUser;
        std::string apiPassword;
        std::string requestLanguage;
        std::string appVersionNumber;
        std::string deviceId;
    };

    static std::string apiUser();
    static std::string apiPassword();
    // The build's game server address: https, no trailing slash.
    static std::string gameServerBaseURL();
    static std::string requestLanguage();
    static std::string appVersionNumber();
    static std::string deviceId();

    // Replaces the credentials and the platform's values until called again with std::nullopt.
    static void setForTesting(std::optional<Values> values);
};
