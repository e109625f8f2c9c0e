#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "home/LandingBoxes.h"
#include "home/MainLayer.h"

namespace {

using Reaction = LandingBoxes::Reaction;
constexpr int kFirst = MainLayer::kTagFirstChoice;
constexpr int kSecond = MainLayer::kTagSecondChoice;
constexpr int kNoButton = engine::Node::kInvalidTag;

TEST(LandingBoxesTest, EachBoxsButtonsLeadWhereTheyShould) {
    struct Case {
        int box, choice;
        Reaction reaction;
    };
    const Case cases[] = {
        {MainLayer::kTagGuestChoiceBox, kFirst, Reaction::GuestChoiceFirst},
        {MainLayer::kTagGuestChoiceBox, kSecond, Reaction::SocialLogin},
        {MainLayer::kTagGuestChoiceBox, kNoButton, Reaction::None},
        {MainLayer::kTagLeaveGameBox, kSecond, Reaction::OpenFacebookPage},
        {MainLayer::kTagLeaveGameBox, kFirst, Reaction::None},
        {MainLayer::kTagUpdateBox, kSecond, Reaction::OpenProductPage},
        {MainLayer::kTagUpdateBox, kFirst, Reaction::PromptsDone},
        {MainLayer::kTagUpdateBox, kNoButton, Reaction::PromptsDone},
        {MainLayer::kTagNoConnectionBox, kFirst, Reaction::None},
        {MainLayer::kTagLikeRateResultBox, kSecond, Reaction::None},
        {kNoButton, kFirst, Reaction::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LandingBoxes::onChoice(c.box, c.choice), c.reaction) << c.box << "/" << c.choice;
    }
}

TEST(LandingBoxesTest, OnlyTheLikeAndRateResultEndsThePromptsWhenClosed) {
    const std::pair<int, Reaction> closes[] = {{MainLayer::kTagLikeRateResultBox, Reaction::PromptsDone},
                                               {MainLayer::kTagNoConnectionBox, Reaction::None},
                                               {MainLayer::kTagUpdateBox, Reaction::None},
                                               {kNoButton, Reaction::None}};
    for (const auto& [box, reaction] : closes) EXPECT_EQ(LandingBoxes::onClose(box), reaction) << box;
    const std::pair<int, Reaction> confirms[] = {{MainLayer::kTagRateBubble, Reaction::Rate},
                                                 {MainLayer::kTagLikeBubble, Reaction::Like},
                                                 {kNoButton, Reaction::PromptsDone}};
    for (const auto& [bubble, reaction] : confirms) EXPECT_EQ(LandingBoxes::onBubbleConfirm(bubble), reaction) << bubble;
}

}  // namespace
