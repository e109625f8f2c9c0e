#pragma once

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shop/BuyCreditLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/BuyHeartLayer.h"
#include "shop/BuyItemLayer.h"
#include "social/AskFriendHeartLayer.h"
#include "social/GetFriendLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/StandInScreen.h"

namespace testing_support {

// The current screen (the running scene's first child) as a test names where a button led:
// "BuyHeartLayer 4" for a shop, the message box, the invitation list or a stand-in with the
// value it was opened with, the class alone for a ranking or the heart-request list, "" for
// anything else.
inline std::string shownScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    engine::Node* screen = scene->getChildren().front();
    if (auto* coins = dynamic_cast<BuyCreditLayer*>(screen)) return "BuyCreditLayer " + std::to_string(coins->getPushFrom());
    if (auto* gems = dynamic_cast<BuyDiamondLayer*>(screen)) return "BuyDiamondLayer " + std::to_string(gems->getPushFrom());
    if (auto* hearts = dynamic_cast<BuyHeartLayer*>(screen)) return "BuyHeartLayer " + std::to_string(hearts->getPushFrom());
    if (auto* items = dynamic_cast<BuyItemLayer*>(screen)) return "BuyItemLayer " + std::to_string(items->getPushFromLayer());
    if (auto* messages = dynamic_cast<MessageBoxLayer*>(screen))
        return "MessageBoxLayer " + std::to_string(messages->getPushFrom());
    if (auto* invite = dynamic_cast<InviteFriendLayer*>(screen))
        return "InviteFriendLayer " + std::to_string(invite->getPushFrom());
    if (dynamic_cast<AskFriendHeartLayer*>(screen)) return "AskFriendHeartLayer";
    if (dynamic_cast<GetFriendLayer*>(screen)) return "GetFriendLayer";
    if (dynamic_cast<WorldRankListLayer*>(screen)) return "WorldRankListLayer";
    if (auto* standIn = dynamic_cast<StandInScreen*>(screen))
        return standIn->getName() + " " + std::to_string(standIn->getPushFrom());
    return "";
}

}  // namespace testing_support
