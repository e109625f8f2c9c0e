/*
 * Each opener builds its screen and hands it to showScreen, which wraps it in a fresh scene and
 * makes that scene the running one; only the heart shop goes through ShopNavigation instead.
 * Nothing is kept between calls.
 */
#include "social/SocialNavigation.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "shop/BuyItemLayer.h"
#include "shop/ShopNavigation.h"
#include "social/GetFriendLayer.h"
#include "social/WorldRankListLayer.h"

void SocialNavigation::showScreen(engine::Node* screen, bool fade) {
    if (!screen) return;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    engine::Director* director = engine::Director::getInstance();
    if (fade) {
        director->replaceScene(engine::TransitionFade::create(0, scene));
    } else {
        director->replaceScene(scene);
    }
}

void SocialNavigation::openFriendRanking(bool animateIn, bool animateCoinBar, bool fade) {
    showScreen(GetFriendLayer::create(animateIn, animateCoinBar), fade);
}

void SocialNavigation::openWorldRanking(bool animateIn, bool animateCoinBar, bool fade) {
    showScreen(WorldRankListLayer::create(animateIn, animateCoinBar), fade);
}

void SocialNavigation::openItemSelection(bool fade) {
    showScreen(BuyItemLayer::create(true, true, kBuyItemLayerPushFromGetFriendLayer), fade);
}

// The value is cast without a range check, so callers must pass a value of
// BuyHeartLayerPushFromLayer; the int keeps the shop's enum out of the header.
void SocialNavigation::openHeartShop(int pushFrom) {
    ShopNavigation::openHeartShop(static_cast<BuyHeartLayerPushFromLayer>(pushFrom));
}
