#include "home/LandingBoxes.h"

#include "home/MainLayer.h"

LandingBoxes::Reaction LandingBoxes::onChoice(int boxTag, int choiceTag) {
    const bool first = choiceTag == MainLayer::kTagFirstChoice;
    const bool second = choiceTag == MainLayer::kTagSecondChoice;
    switch (boxTag) {
        case MainLayer::kTagGuestChoiceBox:
            if (first) return Reaction::GuestChoiceFirst;
            return second ? Reaction::SocialLogin : Reaction::None;
        case MainLayer::kTagLeaveGameBox:
            return second ? Reaction::OpenFacebookPage : Reaction::None;
        case MainLayer::kTagUpdateBox:
            // SKIP, or the box closed without a button: the prompts are over.
            return second ? Reaction::OpenProductPage : Reaction::PromptsDone;
        default:
            return Reaction::None;
    }
}

LandingBoxes::Reaction LandingBoxes::onClose(int boxTag) {
    return boxTag == MainLayer::kTagLikeRateResultBox ? Reaction::PromptsDone : Reaction::None;
}

LandingBoxes::Reaction LandingBoxes::onBubbleConfirm(int bubbleTag) {
    switch (bubbleTag) {
        case MainLayer::kTagRateBubble: return Reaction::Rate;
        case MainLayer::kTagLikeBubble: return Reaction::Like;
        default: return Reaction::PromptsDone;
    }
}
