#include "app/PlatformCallbacks.h"

#include "core/ScreenScene.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "home/MainLayer.h"
#include "home/SettingLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/ProductPriceAsks.h"
#include "shop/PurchaseLedger.h"
#include "social/InviteFriendLayer.h"
#include "social/WeeklyRankingLayer.h"

namespace {

using Event = PlatformCallbacks::Event;

// One screen class that handles an event, and its handler. A subclass counts as its base.
struct Route {
    bool (*handles)(engine::Node* screen);
    void (*run)(engine::Node* screen);
};

template <class Screen, void (Screen::*Handler)()>
Route routeTo() {
    return {[](engine::Node* screen) { return dynamic_cast<Screen*>(screen) != nullptr; },
            [](engine::Node* screen) { (static_cast<Screen*>(screen)->*Handler)(); }};
}

// The screens that handle each event, tested in this order; both weekly rankings share one
// login road. The coin shop is a gem shop: the store rows reach it too, and its own
// overrides run.
const std::vector<Route>& routesOf(Event event) {
    static const std::vector<Route> loginSucceeded = {
        routeTo<MainLayer, &MainLayer::facebookDidLoginSuccessCallback>(),
        routeTo<WeeklyRankingLayer, &WeeklyRankingLayer::facebookDidLoginSuccessCallback>(),
        routeTo<SettingLayer, &SettingLayer::facebookDidLoginSuccessCallback>()};
    static const std::vector<Route> loggedOut = {routeTo<MainLayer, &MainLayer::facebookDidLogoutCallback>(),
                                                 routeTo<SettingLayer, &SettingLayer::facebookDidLogoutCallback>()};
    static const std::vector<Route> loginFailed = {
        routeTo<MainLayer, &MainLayer::facebookDidLoginFailCallback>(),
        routeTo<WeeklyRankingLayer, &WeeklyRankingLayer::facebookDidLoginFailCallback>(),
        routeTo<SettingLayer, &SettingLayer::facebookDidLoginFailCallback>()};
    static const std::vector<Route> prices = {
        routeTo<BuyDiamondLayer, &BuyDiamondLayer::androidBillingDidGetProductList>()};
    static const std::vector<Route> purchaseSucceeded = {
        routeTo<BuyDiamondLayer, &BuyDiamondLayer::inAppPurchaseDidSuccess>()};
    static const std::vector<Route> purchaseFailed = {routeTo<BuyDiamondLayer, &BuyDiamondLayer::inAppPurchaseDidFail>()};
    static const std::vector<Route> billingSetUpFailed = {
        routeTo<BuyDiamondLayer, &BuyDiamondLayer::androidInAppBillingFailedSetup>()};
    static const std::vector<Route> wallPostSent = {
        routeTo<InviteFriendLayer, &InviteFriendLayer::facebookInviteFriendDidSuccess>()};
    static const std::vector<Route> wallPostFailed = {
        routeTo<InviteFriendLayer, &InviteFriendLayer::facebookInviteFriendDidFail>()};
    static const std::vector<Route> wallPostCancelled = {
        routeTo<InviteFriendLayer, &InviteFriendLayer::facebookInviteFriendDidCancel>()};
    static const std::vector<Route> none;
    switch (event) {
        case Event::LoginSucceeded:
            return loginSucceeded;
        case Event::LoggedOut:
            return loggedOut;
        case Event::LoginFailed:
            return loginFailed;
        case Event::PriceListArrived:
            return prices;
        case Event::PurchaseSucceeded:
            return purchaseSucceeded;
        case Event::PurchaseFailed:
            return purchaseFailed;
        case Event::BillingSetUpFailed:
            return billingSetUpFailed;
        case Event::WallPostSent:
            return wallPostSent;
        case Event::WallPostFailed:
            return wallPostFailed;
        case Event::WallPostCancelled:
            return wallPostCancelled;
    }
    return none;
}

}  // namespace

engine::Node* PlatformCallbacks::currentScreen() { return ScreenScene::currentScreen(); }

bool PlatformCallbacks::runOnCurrentScreen(Event event) {
    engine::Node* screen = currentScreen();
    if (!screen) return false;
    for (const Route& route : routesOf(event)) {
        if (!route.handles(screen)) continue;
        auto run = route.run;
        // The action belongs to the screen: a screen that leaves first takes the call with it.
        screen->runAction(engine::Sequence::create({engine::CallFunc::create([screen, run] { run(screen); })}));
        return true;
    }
    return false;
}

void PlatformCallbacks::loginSuccessWithInfo(const std::string& token, const std::string& userName,
                                             const std::string& userId, const std::string& expiryDate) {
    engine::log("Login success with info");
    engine::Dictionary* session = UserInfo::sharedInfo()->getFacebookUserInfo();
    session->setObject(engine::String::create(token), "token");
    session->setObject(engine::String::create(userName), "username");
    session->setObject(engine::String::create(userId), "userid");
    session->setObject(engine::String::create(expiryDate), "expirydate");
    runOnCurrentScreen(Event::LoginSucceeded);
}

void PlatformCallbacks::facebookDidLoginFailed() {
    engine::log("Facebook did log in failed");
    runOnCurrentScreen(Event::LoginFailed);
}

void PlatformCallbacks::facebookDidLogoutSuccess() {
    engine::log("Facebook did log out");
    runOnCurrentScreen(Event::LoggedOut);
}

void PlatformCallbacks::getPurchaseListSuccessWithInfo(const std::vector<std::string>& prices) {
    UserInfo* profile = UserInfo::sharedInfo();
    profile->removeAndroidPriceList();
    for (const std::string& price : prices) {
        engine::log("%s", price.c_str());
        profile->getAndroidPriceListArray()->addObject(engine::String::create(price));
    }
    ProductPriceAsks::sharedAsks()->answered(prices.size());
    runOnCurrentScreen(Event::PriceListArrived);
}

void PlatformCallbacks::inAppPurchaseDidSuccess() {
    engine::log("In app purchase did Success");
    // The money is taken: the purchase is kept and recorded whichever screen is current.
    PurchaseLedger::sharedLedger()->storeDidCompletePurchase();
    runOnCurrentScreen(Event::PurchaseSucceeded);
}

void PlatformCallbacks::inAppPurchaseDidFail() {
    engine::log("In app purchase did fail");
    PurchaseLedger::sharedLedger()->purchaseDidNotComplete();
    runOnCurrentScreen(Event::PurchaseFailed);
}

void PlatformCallbacks::androidInAppBillingFailedSetup() { runOnCurrentScreen(Event::BillingSetUpFailed); }

void PlatformCallbacks::postToFacebookWallDidSuccess() {
    engine::log("post Facebook Wall success");
    runOnCurrentScreen(Event::WallPostSent);
}

void PlatformCallbacks::postToFacebookWallDidFail() {
    engine::log("post Facebook Wall fail");
    runOnCurrentScreen(Event::WallPostFailed);
}

void PlatformCallbacks::postToFacebookWallDidCancel() {
    engine::log("post Facebook Wall cancel");
    runOnCurrentScreen(Event::WallPostCancelled);
}
