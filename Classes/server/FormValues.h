#pragma once

#include <string>

// The values every game-server form draws on besides the operation's own arguments.
// A value the platform could not supply is empty and is sent as an empty field.
struct FormValues {
    std::string apiUser;
    std::string apiPassword;
    std::string device;
    std::string requestLanguage;
    std::string versionNumber;
    std::string deviceId;
    std::string localTime;
};
