#pragma once

// What a choice in one of the landing screen's boxes and bubbles leads to, by the box's tag
// and the chosen button's tag (MainLayer's tags). The screen closes the box and runs the
// reaction. No engine in here.
class LandingBoxes {
public:
    enum class Reaction {
        GuestChoiceFirst,  // play as a guest (LandingLogin::onGuestChoice says how)
        SocialLogin,       // log in with the social network
        OpenFacebookPage,
        OpenProductPage,   // the update box's UPDATE
        PromptsDone,       // what follows the prompts (LandingPrompts::afterPromptsDone)
        Rate,              // the rate bubble's button: the server hears of it, the store page opens
        Like,              // the like bubble's button: the server hears of it, the social page opens
        None,
    };
    static Reaction onChoice(int boxTag, int choiceTag);
    static Reaction onClose(int boxTag);
    static Reaction onBubbleConfirm(int bubbleTag);

    LandingBoxes() = delete;
};
