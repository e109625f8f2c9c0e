/*
 * Builds the form for a game-server operation from one static table of paths and ordered fields.
 * The request kind is the index into the table; buildForm walks that row, taking argument fields
 * in turn from the caller's list and the rest from FormValues. The same rows tell a caller which
 * common values a form needs, so it can gather just those beforehand.
 */
#include "server/GameServerOperations.h"

#include <array>

namespace {

using Source = GameServerOperations::Source;
using Field = GameServerOperations::Field;
using Operation = GameServerOperations::Operation;

const Field kDevice{"device", Source::Device};
const Field kLang{"lang", Source::RequestLanguage};
const Field kVersionNum{"versionNum", Source::VersionNumber};
const Field kLocalTime{"local_time", Source::LocalTime};
const Field kUdid{"udid", Source::DeviceId};

// Field keeps the bare pointer, so the name has to outlive the table, as the string literals below
// do.
Field argument(const char* name) { return Field{name, Source::Argument}; }

// The operations that send only the player's id.
Operation userIdOnly(const char* path) { return {path, {kDevice, argument("userId"), kLang}}; }

const std::array<Operation, kRequestKindCount>& operations() {
    // Rows have to stand in the order of RequestKind's values, since the lookup goes by number
    // alone. A row left out would still compile: the later ones would move up and the last would
    // have a null path and no fields.
    static const std::array<Operation, kRequestKindCount> table = {{
        {"/resumeGame", {kDevice, argument("userId"), kLang, kVersionNum}},
        // The access token and its expiry follow versionNum only for a social-network login.
        {"/gameLogin", {kDevice, kLocalTime, kUdid, kLang, kVersionNum}},
        {"/likeAndRate", {kDevice, argument("userId"), argument("isLike"), kLang}},
        userIdOnly("/getFbFriendList"),
        userIdOnly("/getWorldRank"),
        userIdOnly("/getInviteFriendList"),
        {"/playGame", {kDevice, argument("userId"), argument("heart"), argument("cgdList"), kLang}},
        {"/uploadScore",
         {kDevice, argument("userId"), argument("score"), argument("exp"), argument("level"), argument("gem"),
          argument("gold"), argument("heart"), kLang}},
        userIdOnly("/getMessage"),
        {"/requestHeart", {kDevice, argument("userId"), argument("receiverId"), kLang}},
        {"/giveHeart", {kDevice, argument("userId"), argument("receiverId"), kLang}},
        {"/readMessage",
         {kDevice, argument("userId"), argument("msgType"), argument("msgId"), argument("bonusId"),
          argument("heart"), argument("gem"), argument("gold"), kLang}},
        // The one operation that has always sent the player's id before the device.
        {"/getPurchaseItemList", {argument("userId"), kDevice, kLang}},
        {"/buyPurchaseItem",
         {kDevice, argument("userId"), argument("purchaseId"), argument("gem"), argument("gold"), kLang}},
        {"/buyHeart", {kDevice, argument("userId"), argument("heart"), argument("gem"), kLang}},
        userIdOnly("/getCgdItemList"),
        {"/buyCgdItem",
         {kDevice, argument("userId"), argument("cgdId"), argument("cgdQuantity"), argument("gem"),
          argument("gold"), kLang}},
        userIdOnly("/getRequestHeartList"),
    }};
    return table;
}

// The reference points into the caller's values and is good while they live. An argument has no
// common value and gets a static empty string, which outlives the return.
const std::string& commonValue(Source source, const FormValues& values) {
    switch (source) {
        case Source::Device:
            return values.device;
        case Source::LocalTime:
            return values.localTime;
        case Source::DeviceId:
            return values.deviceId;
        case Source::RequestLanguage:
            return values.requestLanguage;
        case Source::VersionNumber:
            return values.versionNumber;
        case Source::Argument:
            break;
    }
    static const std::string kNone;
    return kNone;
}

}  // namespace

// The kind is not range-checked here, so a number kept as an int has to pass isRequestKind before
// it is cast.
const GameServerOperations::Operation& GameServerOperations::operation(RequestKind kind) {
    return operations()[static_cast<std::size_t>(kind)];
}

bool GameServerOperations::usesSource(RequestKind kind, Source source) {
    for (const Field& field : operation(kind).fields) {
        if (field.source == source) return true;
    }
    return false;
}

// For /uploadScore this gives 7: device and lang are not counted.
std::size_t GameServerOperations::argumentCount(RequestKind kind) {
    std::size_t count = 0;
    for (const Field& field : operation(kind).fields) {
        if (field.source == Source::Argument) ++count;
    }
    return count;
}

// Arguments are matched by position, not by name. For /requestHeart with the single argument "5",
// userId is sent as 5 and receiverId empty; arguments beyond the row's fields are ignored.
RequestForm GameServerOperations::buildForm(RequestKind kind, const FormValues& values,
                                            const std::vector<std::string>& arguments) {
    static const std::string kMissing;
    RequestForm form;
    form.add("api_user", values.apiUser);
    form.add("api_pass", values.apiPassword);
    std::size_t nextArgument = 0;
    for (const Field& field : operation(kind).fields) {
        if (field.source == Source::Argument) {
            form.add(field.name, nextArgument < arguments.size() ? arguments[nextArgument] : kMissing);
            ++nextArgument;
        } else {
            form.add(field.name, commonValue(field.source, values));
        }
    }
    return form;
}

// The test is for null, so an empty token still counts as a social-network login. A token without
// an expiry sends expiredDate empty rather than leaving the field out.
RequestForm GameServerOperations::buildLoginForm(const FormValues& values, const char* accessToken,
                                                 const char* expiredDate) {
    RequestForm form = buildForm(RequestKind::Login, values, {});
    if (accessToken) {
        form.add("accessToken", accessToken);
        form.add("expiredDate", expiredDate ? expiredDate : "");
    }
    return form;
}
