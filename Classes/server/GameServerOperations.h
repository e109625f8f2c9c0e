#pragma once

#include <string>
#include <vector>

#include "server/FormValues.h"
#include "server/RequestForm.h"
#include "server/RequestKind.h"

// The table of game-server operations: each one's path and the fields of its form after
// api_user and api_pass, in the order the server has always received them.
class GameServerOperations {
public:
    enum class Source { Device, LocalTime, DeviceId, RequestLanguage, VersionNumber, Argument };
    struct Field {
        const char* name;
        Source source;
    };
    struct Operation {
        const char* path;
        std::vector<Field> fields;
    };

    static const Operation& operation(RequestKind kind);
    static const char* path(RequestKind kind) { return operation(kind).path; }
    // Whether the operation's form carries a field of that source.
    static bool usesSource(RequestKind kind, Source source);
    // How many argument fields the operation's table names.
    static std::size_t argumentCount(RequestKind kind);

    // api_user, api_pass, then the operation's fields: common ones from `values`, argument
    // fields from `arguments` in order (a missing argument is sent empty).
    static RequestForm buildForm(RequestKind kind, const FormValues& values, const std::vector<std::string>& arguments);
    // The login's form: a social-network login (a token given) adds accessToken and
    // expiredDate after the common fields; a guest login (null token) ends with versionNum.
    static RequestForm buildLoginForm(const FormValues& values, const char* accessToken, const char* expiredDate);
};
