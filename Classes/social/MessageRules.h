#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// What the message box decides about a message, with no engine in it: how each kind of
// message is shown, what answering it does to the player's hearts, gems and coins, and the
// links the heart posts carry.
class MessageRules {
public:
    // "heart", "gem" and "gold" of a message: -1 means the message carries none.
    static constexpr int kNone = -1;

    // How a row of one message kind looks.
    struct Kind {
        const char* buttonPicture;
        const char* captionKey;
        float captionSize;
        const char* defaultPicture;
        // Friend kinds show the sender's name in a one-line box with the message text
        // below it; the others show only the message text, in a tall box.
        bool fromFriend;
    };
    static const Kind& kindOf(int msgType);

    // Wide enough that no gift can overflow them; the server refuses totals past 32 bits.
    struct Totals {
        long hearts;
        long gems;
        long coins;
    };
    enum class Outcome {
        Send,               // send the totals with the read-message request
        FriendHeartsFull,   // a friend's heart, refused at full hearts
        ServerHeartsFull,   // a gift with hearts, refused at full hearts
    };
    struct Answer {
        Outcome outcome;
        Totals totals;  // the new totals, when sent
    };
    // Answering a message of `msgType` carrying `gift` (kNone where it carries nothing),
    // with the player holding `current`.
    static Answer answer(int msgType, const Totals& current, const Totals& gift);
    // A gift's amount under `key`: an integer, or kNone when the record has none.
    static long giftAmount(engine::Dictionary* record, const char* key);

    // The links the give-life (a heart sent) and receive-life (a heart asked for) posts carry.
    static std::string giveLifeLink(const std::string& baseURL, const char* language, const std::string& friendName);
    static std::string receiveLifeLink(const std::string& baseURL, const char* language,
                                       const std::string& friendName);
    // What a heart post hands to the social network: the action "life", the link, and the
    // path "give" or "request".
    static engine::Dictionary* lifePost(const std::string& link, const char* path);
};
