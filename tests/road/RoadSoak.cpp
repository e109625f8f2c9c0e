// The player's road played natively against the local stand-in game server while the
// server answers a seeded share of the game's requests with faults: a server error, no
// answer until the client's time-out, a dropped connection, a body that is not JSON, a
// wrong shape, a refusal. One run per process, each with its own server on a free port and
// its own working folder, so runs can go side by side. A run passes when the road reaches
// its end in a bounded number of frames with every box closed on the way, no currency of a
// store purchase is lost or credited twice, and the profile's totals equal the server's at
// the end, but for what the road counted the server took with its answer lost; the
// sanitizers add their own checks (LeakSanitizer at exit).
//
//   road_soak --seed N [--share S] [--applied]    prints one line of figures; exit status 0
//                                                 on success. --applied: each faulted request
//                                                 takes effect on the server before its answer
//                                                 is spoilt (an answer lost, not a request);
//                                                 no refusals then, which are answers.
//             [--friends N] [--flash-ms MS]       N seeded friends of every player on the
//                                                 server; MS added to every synced write of
//                                                 the settings store, as a phone's flash.
//
// Lines "road_frames: ..." follow: the passes' times (median, 99th percentile, slowest),
// and the slowest passes with their screen.
//
// With --share 0 in a Release build it is the whole road's memory figure: the line ends
// with the process's peak resident memory (the goal: under 64 MB).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RoadDriver.h"
#include "app/GameApplication.h"
#include "app/PlatformCallbacks.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/CreditDiamondBar.h"
#include "core/KeyPadDelegate.h"
#include "core/RankingBar.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/input/Input.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Application.h"
#include "home/AboutUsLayer.h"
#include "home/SettingLayer.h"
#include "server/AnswerFields.h"
#include "shop/BuyDiamondLayer.h"
#include "shop/BuyHeartLayer.h"
#include "shop/PurchaseLedger.h"
#include "social/MessageBoxLayer.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseStatusLayer.h"
#include "core/ConsumableGoodsTag.h"
#include "core/CustomMenuItemSprite.h"
#include "core/UserInfo.h"
#include "engine/input/Menu.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/View.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ContinueLayer.h"
#include "game/EndGameLayer.h"
#include "game/GameLayer.h"
#include "game/TopBar.h"
#include "game/KeyBoard3.h"
#include "game/LevelUpLayer.h"
#include "game/LoadingLayer.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "server/StandInServerSession.h"
#include "shop/BuyItemLayer.h"
#include "social/GetFriendLayer.h"

namespace {

using road::RoadDriver;
using Session = server_testing::StandInServerSession;

// A held answer costs the client's time-out, so keep it short; the server holds longer.
constexpr double kClientTimeoutSeconds = 2;
constexpr double kServerHoldSeconds = 4;
constexpr double kDefaultShare = 0.2;
constexpr long kRoadFrameLimit = 60L * 60 * 12;
constexpr const char* kFaultKinds[] = {"status", "timeout", "drop", "notjson", "wrongshape", "code"};
// The item the road buys and plays with: the special start, the list's top row (the
// rows below the list's window take no tap until scrolled to).
constexpr int kItemId = 4;
constexpr int kItemRow = 0;
constexpr ConsumableGoodsTag kItemTag = kConsumableGoodsStartSpecials;
constexpr int kKeyPresses = 8;
constexpr long kResultsFrames = 150;
// The rows the message box shows without scrolling.
constexpr std::size_t kVisibleMessageRows = 3;
constexpr int kHeartMessageType = 1;
// The ranking bar's buttons: the heart plate, add-heart, the message box.
constexpr int kAddHeartButtonIndex = 1;
constexpr int kMessageButtonIndex = 2;
// The coin and gem bar's buttons: the two plates, add coins, add gems.
constexpr std::size_t kAddGemsButtonIndex = 3;
// The pack bought, and the store's prices of the three gem packs.
constexpr int kPackRow = 1;
constexpr long kPackGems = 55;
const std::vector<std::string> kGemPrices = {"¥120", "¥480", "¥960"};
constexpr int kBackgroundMilliseconds = 300;
// The resume request goes out within these frames of the return to the foreground.
constexpr long kResumeFrames = 30;
constexpr std::size_t kSlowestFramesShown = 10;

UserInfo* profile() { return UserInfo::sharedInfo(); }

engine::Node* statusButton(BaseStatusLayer* screen, int tag) {
    engine::Node* menu = screen ? screen->getChildByTag(BaseStatusLayer::kTagButtonMenu) : nullptr;
    return menu ? menu->getChildByTag(tag) : nullptr;
}

engine::Node* boxButton(BaseAlertLayer* box, int tag) {
    engine::Menu* menu = box ? box->getMenu() : nullptr;
    return menu ? menu->getChildByTag(tag) : nullptr;
}

bool itemListShown(BuyItemLayer* screen) {
    return screen && screen->getTableArray() && screen->getTableArray()->count() > static_cast<std::size_t>(kItemRow);
}

// The server's player record, or a null value when there is none.
rapidjson::Document serverState() {
    return Session::server().control(std::string(R"({"op":"state","userId":")") + profile()->getUserID() + "\"}");
}

long member(const rapidjson::Value& object, const char* name);

// The heart messages in the player's inbox on the server.
long serverHeartMessages() {
    rapidjson::Document state = serverState();
    auto player = state.FindMember("player");
    if (player == state.MemberEnd() || !player->value.IsObject()) return -1;
    auto messages = player->value.FindMember("messages");
    if (messages == player->value.MemberEnd() || !messages->value.IsArray()) return -1;
    long hearts = 0;
    for (const rapidjson::Value& message : messages->value.GetArray())
        hearts += message.IsObject() && member(message, "msgType") == kHeartMessageType;
    return hearts;
}

class Road {
public:
    Road(RoadDriver& driver, bool applied) : driver_(driver), applied_(applied) {}

    bool play() {
        return landing() && login() && seedHeartMessage() && dailyBonus() && itemSelection() && game() &&
               endOfGame() && messageBox() && heartShop() && gemShop() && backToLanding() && settings() &&
               backgroundAndForeground() && quit();
    }

    // The store purchases the road reported completed.
    int purchasesMade() const { return purchasesMade_; }
    // The profile's gems and coins just before the first store purchase was reported.
    long gemsBeforePurchase() const { return gemsBeforePurchase_; }
    long coinsBeforePurchase() const { return coinsBeforePurchase_; }
    // Hearts the server gave for a message read whose answer was lost: the server's until
    // the next login.
    long heartsWithAnswerLost() const { return heartsWithAnswerLost_; }

private:
    bool landing() {
        return driver_.reach({"company logo to the landing screen",
                              [] { return RoadDriver::screenAs<MainLayer>() != nullptr; }, nullptr, 120, 60L * 20})
               // The stored session is opened a second after the landing screen came up:
               // there is none, and the device reports the failure.
               && driver_.reach({"the login buttons", [] { return guestButton() != nullptr; },
                                 [] { PlatformCallbacks::facebookDidLoginFailed(); }, 90, 60L * 20});
    }

    static engine::Node* guestButton() {
        auto* landing = RoadDriver::screenAs<MainLayer>();
        auto* menu = landing ? dynamic_cast<engine::Menu*>(landing->getChildByTag(MainLayer::kTagMenu)) : nullptr;
        engine::Node* button = menu && menu->isEnabled() ? menu->getChildByTag(MainLayer::kTagGuestButton) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    }

    static BaseAlertLayer* guestChoiceBox() {
        auto* landing = RoadDriver::screenAs<MainLayer>();
        return landing ? dynamic_cast<BaseAlertLayer*>(landing->getChildByTag(MainLayer::kTagGuestChoiceBox)) : nullptr;
    }

    // GUEST asks first; NOT NOW plays as a guest and logs in with the game server.
    bool login() {
        RoadDriver::Step step{"guest login",
                              [] {
                                  return RoadDriver::findAs<LoginBonusLayer>() ||
                                         RoadDriver::screenAs<GetFriendLayer>();
                              },
                              [this] {
                                  if (BaseAlertLayer* box = guestChoiceBox()) {
                                      driver_.tap(boxButton(box, MainLayer::kTagFirstChoice));
                                  } else if (engine::Node* guest = guestButton()) {
                                      driver_.tap(guest);
                                  } else {
                                      PlatformCallbacks::facebookDidLoginFailed();
                                  }
                              },
                              90};
        step.ownsBox = [](BaseAlertLayer* box) { return box == guestChoiceBox(); };
        return driver_.reach(step);
    }

    // GET REWARD shows the day's reward, NEXT closes the popup.
    bool dailyBonus() {
        return driver_.reach({"daily bonus to the friends' ranking",
                              [] {
                                  return RoadDriver::screenAs<GetFriendLayer>() &&
                                         !RoadDriver::findAs<LoginBonusLayer>();
                              },
                              [this] {
                                  if (auto* bonus = RoadDriver::findAs<LoginBonusLayer>())
                                      driver_.tap(bonus->getConfirmItem());
                              },
                              60});
    }

    // The item list comes from the server: when it failed, back to the ranking and NEXT
    // again asks for it anew.
    void towardItemList() {
        if (auto* ranking = RoadDriver::screenAs<GetFriendLayer>()) {
            driver_.tap(statusButton(ranking, BaseStatusLayer::kTagPlayButton));
        } else if (auto* shop = RoadDriver::screenAs<BuyItemLayer>(); shop && !itemListShown(shop)) {
            driver_.tap(shop->getBackButton());
        }
    }

    bool itemSelection() {
        auto* const listed = +[] { return itemListShown(RoadDriver::screenAs<BuyItemLayer>()); };
        return driver_.reach({"ranking to the item selection", listed, [this] { towardItemList(); }, 120}) &&
               driver_.reach({"buy an item", [] { return profile()->getItemCount(kItemTag) > 0; },
                              [this] {
                                  auto* shop = RoadDriver::screenAs<BuyItemLayer>();
                                  if (!itemListShown(shop)) return towardItemList();
                                  for (engine::Node* row : shop->getRowMenu()->getChildren()) {
                                      if (row->getTag() == kItemRow && dynamic_cast<CustomMenuItemSprite*>(row))
                                          return driver_.tap(row);
                                  }
                              }}) &&
               driver_.reach({"choose the item", [] { return profile()->getItemEnable()[kItemTag]; },
                              [this] {
                                  if (auto* shop = RoadDriver::screenAs<BuyItemLayer>())
                                      driver_.tap(shop->getUseButton(kItemId));
                              }}) &&
               driver_.reach({"PLAY", [] { return RoadDriver::screenAs<LoadingLayer>() || RoadDriver::screenAs<GameLayer>(); },
                              [this] {
                                  if (auto* shop = RoadDriver::screenAs<BuyItemLayer>()) driver_.tap(shop->getPlayButton());
                              }});
    }

    // A few key presses once the start show is over, then the clock runs out, the final
    // bonus fires and the continue offer's ten seconds pass.
    bool game() {
        int pressed = 0;
        auto started = [] {
            auto* game = RoadDriver::screenAs<GameLayer>();
            return game && game->getTopBar() && game->getTopBar()->getRemainTime() < game->getTopBar()->getTotalTime() - 1;
        };
        return driver_.reach({"loading to the game", started, nullptr, 120, 60L * 30}) &&
               driver_.reach({"key presses", [&] { return pressed >= kKeyPresses; },
                              [&] {
                                  auto* game = RoadDriver::screenAs<GameLayer>();
                                  engine::Node* keys = game && game->getKeyboard()
                                                           ? game->getKeyboard()->getChildByTag(KeyBoard3::kKeyMenuTag)
                                                           : nullptr;
                                  if (!keys || keys->getChildren().size() < KeyBoard3::kKeyCount) return;
                                  driver_.tap(keys->getChildren()[static_cast<std::size_t>(pressed % KeyBoard3::kKeyCount)]);
                                  ++pressed;
                              },
                              12}) &&
               driver_.reach({"time-up to the continue offer",
                              [] {
                                  return RoadDriver::findAs<ContinueLayer>(RoadDriver::settled) ||
                                         RoadDriver::screenAs<EndGameLayer>();
                              },
                              nullptr, 120, 60L * 120}) &&
               driver_.reach({"the continue offer passes", [] { return RoadDriver::screenAs<EndGameLayer>() != nullptr; },
                              nullptr, 120, 60L * 30});
    }

    // The upload is answered (a failure box is closed, and closing it sends again), the
    // level-up board shows after a level gained, and NEXT leads back to the ranking.
    bool endOfGame() {
        return driver_.reach({"the end-of-game screen's upload",
                              [] { return RoadDriver::screenAs<EndGameLayer>() && RoadDriver::idle(); }, nullptr, 120,
                              60L * 60}) &&
               // The results count up, and the level-up board comes a second later.
               (driver_.frames(kResultsFrames), true) &&
               driver_.reach({"NEXT to the friends' ranking", [] { return RoadDriver::screenAs<GetFriendLayer>() != nullptr; },
                              [this] {
                                  if (auto* board = RoadDriver::findAs<LevelUpLayer>()) {
                                      engine::Node* close =
                                          board->getBoard() ? board->getBoard()->getChildByTag(LevelUpLayer::kCloseMenuTag) : nullptr;
                                      if (close && !close->getChildren().empty()) driver_.tap(close->getChildren().front());
                                  } else if (auto* end = RoadDriver::screenAs<EndGameLayer>()) {
                                      driver_.tap(statusButton(end, BaseStatusLayer::kTagPlayButton));
                                  }
                              }});
    }

    // A heart from the game for the guest, once the guest exists.
    bool seedHeartMessage() {
        rapidjson::Document added = Session::server().control(std::string(R"({"op":"add_message","userId":")") +
                                                              profile()->getUserID() +
                                                              R"(","senderId":"0","msgType":1,"heart":1})");
        return added.HasMember("ok") && added["ok"].IsBool() && added["ok"].GetBool();
    }

    // The first row of the message box holding a heart, or -1.
    static int heartRow(MessageBoxLayer* box) {
        engine::Array* inbox = profile()->getMessageBoxArray();
        if (!box || !box->getRowMenu() || !inbox) return -1;
        for (std::size_t row = 0; row < inbox->count() && row < kVisibleMessageRows; ++row) {
            auto* record = inbox->objectAtIndexAs<engine::Dictionary>(row);
            if (AnswerFields::intValue(record, "msgtype") == kHeartMessageType) return static_cast<int>(row);
        }
        return -1;
    }

    void tapBack() {
        engine::Node* screen = RoadDriver::screen();
        if (auto* board = dynamic_cast<BaseCommonBoardLayer*>(screen)) {
            driver_.tap(board->getBackButton());
        } else if (auto* frame = dynamic_cast<BaseStatusLayer*>(screen)) {
            driver_.tap(statusButton(frame, BaseStatusLayer::kTagBackButton));
        } else if (auto* settings = dynamic_cast<SettingLayer*>(screen)) {
            driver_.tap(settings->getBackButton());
        } else if (dynamic_cast<MainLayer*>(screen)) {
            // The landing screen opens the stored session again: there is none.
            PlatformCallbacks::facebookDidLoginFailed();
        }
    }

    void tapRankingBarButton(int index) {
        auto* ranking = RoadDriver::screenAs<GetFriendLayer>();
        engine::Menu* menu = ranking && ranking->getRankingBar() ? ranking->getRankingBar()->getMenu() : nullptr;
        if (menu && menu->getChildren().size() > static_cast<std::size_t>(index))
            driver_.tap(menu->getChildren()[static_cast<std::size_t>(index)]);
    }

    // The message box from the ranking bar; a heart accepted. A list that failed is asked
    // for anew by leaving and opening the box again.
    bool messageBox() {
        const int heartsBefore = profile()->getLife();
        const long heartMessagesBefore = serverHeartMessages();
        // With lost answers the server may take a read the device never hears of: the heart
        // message is gone there, and every later press of its row is refused.
        // Asked of the server twice a second at most.
        auto polls = std::make_shared<long>(0);
        auto takenWithAnswerLost = [=] {
            if (!applied_ || (*polls)++ % 30 != 0) return false;
            const long taken = heartMessagesBefore - serverHeartMessages();
            const long credited = profile()->getLife() - heartsBefore;
            return taken > credited && credited == 0;
        };
        const bool reached = driver_.reach(
            {"accept a heart in the message box",
             [=] { return profile()->getLife() == heartsBefore + 1 || (RoadDriver::idle() && takenWithAnswerLost()); },
                              [this] {
                                  if (auto* box = RoadDriver::screenAs<MessageBoxLayer>()) {
                                      const int row = heartRow(box);
                                      if (row >= 0) return driver_.tap(box->getRowMenu()->getChildByTag(row));
                                      return tapBack();
                                  }
                                  tapRankingBarButton(kMessageButtonIndex);
                              }});
        if (reached && applied_)
            heartsWithAnswerLost_ = (heartMessagesBefore - serverHeartMessages()) - (profile()->getLife() - heartsBefore);
        return reached;
    }

    bool heartShop() {
        return driver_.reach({"the heart shop", [] { return RoadDriver::screenAs<BuyHeartLayer>() != nullptr; },
                              [this] { towardHeartShop(); }});
    }

    static engine::Node* packBuyButton(BuyDiamondLayer* shop, int row) {
        engine::Node* container = shop && shop->getListView() ? shop->getListView()->getContainer() : nullptr;
        engine::Node* menu = container ? container->getChildByTag(BuyDiamondLayer::kTagRowMenu) : nullptr;
        return menu ? menu->getChildByTag(row) : nullptr;
    }

    // The gem shop from the heart shop's coin and gem bar; a pack bought from the store,
    // whose report nothing sends here: the road makes it, as the device would. Its record
    // goes to the server through the ledger, which keeps it until answered.
    bool gemShop() {
        PurchaseLedger* ledger = PurchaseLedger::sharedLedger();
        return driver_.reach({"the gem shop", [] { return RoadDriver::screenAs<BuyDiamondLayer>() != nullptr; },
                              [this] { towardGemShop(); }}) &&
               driver_.reach({"a store purchase in the gem shop",
                              [this, ledger] { return purchasesMade_ > 0 && !ledger->isRecording(); },
                              [this, ledger] {
                                  auto* shop = RoadDriver::screenAs<BuyDiamondLayer>();
                                  if (!shop) return towardGemShop();
                                  if (ledger->hasStartedPurchase()) {
                                      if (purchasesMade_ == 0) {
                                          gemsBeforePurchase_ = profile()->getDiamond();
                                          coinsBeforePurchase_ = profile()->getCredit();
                                      }
                                      PlatformCallbacks::inAppPurchaseDidSuccess();
                                      ++purchasesMade_;
                                      return;
                                  }
                                  if (engine::Node* buy = packBuyButton(shop, kPackRow)) return driver_.tap(buy);
                                  // The pack list waits for the store's prices; a list that
                                  // failed is asked for anew by coming back.
                                  if (shop->getKeptRows() && shop->getKeptRows()->count() > 0) {
                                      PlatformCallbacks::getPurchaseListSuccessWithInfo(kGemPrices);
                                  } else {
                                      tapBack();
                                  }
                              }});
    }

    void towardHeartShop() {
        if (RoadDriver::screenAs<GetFriendLayer>()) return tapRankingBarButton(kAddHeartButtonIndex);
        tapBack();
    }
    // The heart shop's coin and gem bar leads to the gem shop.
    void towardGemShop() {
        if (auto* shop = RoadDriver::screenAs<BuyHeartLayer>()) {
            engine::Menu* bar = shop->getCoinBar() ? shop->getCoinBar()->getMenu() : nullptr;
            if (bar && bar->getChildren().size() > kAddGemsButtonIndex) driver_.tap(bar->getChildren()[kAddGemsButtonIndex]);
            return;
        }
        towardHeartShop();
    }

    static engine::Menu* landingMenu() {
        auto* landing = RoadDriver::screenAs<MainLayer>();
        auto* menu = landing ? dynamic_cast<engine::Menu*>(landing->getChildByTag(MainLayer::kTagMenu)) : nullptr;
        return menu && menu->isEnabled() ? menu : nullptr;
    }

    // Back through the shops and the ranking.
    bool backToLanding() {
        return driver_.reach({"back to the landing screen", [] { return landingMenu() != nullptr; }, [this] { tapBack(); }});
    }

    static AboutUsLayer* aboutUs() {
        auto* settings = RoadDriver::screenAs<SettingLayer>();
        auto* panel = settings ? dynamic_cast<AboutUsLayer*>(settings->getChildByTag(SettingLayer::kTagAboutUs)) : nullptr;
        return panel && RoadDriver::settled(panel) ? panel : nullptr;
    }

    // Settings, about us and back, and back to the landing screen.
    bool settings() {
        return driver_.reach({"the settings", [] { return RoadDriver::screenAs<SettingLayer>() != nullptr; },
                              [this] {
                                  if (engine::Menu* menu = landingMenu())
                                      driver_.tap(menu->getChildByTag(MainLayer::kTagSettingsButton));
                              }}) &&
               driver_.reach({"about us", [] { return aboutUs() != nullptr; },
                              [this] {
                                  auto* settings = RoadDriver::screenAs<SettingLayer>();
                                  if (settings && settings->getEntryMenu())
                                      driver_.tap(settings->getEntryMenu()->getChildByTag(SettingLayer::kTagAboutUsEntry));
                              }}) &&
               driver_.reach({"back from about us",
                              [] { return RoadDriver::screenAs<SettingLayer>() && !aboutUs(); },
                              [this] { tapBack(); }}) &&
               driver_.reach({"back to the landing screen from the settings", [] { return landingMenu() != nullptr; },
                              [this] { tapBack(); }});
    }

    // The device sends the app to the background and brings it back: the resume answer.
    bool backgroundAndForeground() {
        engine::Application* app = engine::Application::getInstance();
        if (!app) return false;
        app->applicationDidEnterBackground();
        std::this_thread::sleep_for(std::chrono::milliseconds(kBackgroundMilliseconds));
        app->applicationWillEnterForeground();
        driver_.frames(kResumeFrames);
        return driver_.reach({"the resume answer", [] { return landingMenu() != nullptr && RoadDriver::idle(); },
                              [this] { tapBack(); }});
    }

    static BaseAlertLayer* quitQuestion() {
        engine::Node* screen = RoadDriver::screen();
        return screen ? dynamic_cast<BaseAlertLayer*>(screen->getChildByTag(KeyPadDelegate::kTagBackKeyAlert)) : nullptr;
    }

    // The back key asks whether to quit; YES closes the question and asks the Java side to
    // quit, which nothing answers here.
    bool quit() {
        RoadDriver::Step question{"the back key's quit question", [] { return quitQuestion() != nullptr; },
                                  [] { engine::injectBackKey(); }};
        question.ownsBox = [](BaseAlertLayer* box) { return box == quitQuestion(); };
        bool answered = false;
        RoadDriver::Step yes{"YES to quit", [&] { return answered && !quitQuestion(); },
                             [&] {
                                 if (!quitQuestion()) return;
                                 driver_.tap(boxButton(quitQuestion(), KeyPadDelegate::kTagYesButton));
                                 answered = true;
                             }};
        yes.ownsBox = question.ownsBox;
        return driver_.reach(question) && driver_.reach(yes);
    }

    RoadDriver& driver_;
    const bool applied_;
    int purchasesMade_ = 0;
    long gemsBeforePurchase_ = 0;
    long coinsBeforePurchase_ = 0;
    long heartsWithAnswerLost_ = 0;
};

// --- the totals ---

long member(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsInt64() ? static_cast<long>(found->value.GetInt64()) : -1;
}

// What the server holds beyond the profile by the road's own account, with lost answers:
// hearts of a message read whose answer was lost, the packs of refused purchase records
// that the stand-in took before it refused them, and the experience and level of a score
// upload whose answer was lost (no later request of the road sends them again).
struct ServerAhead {
    long hearts = 0;
    long gems = 0;
    bool scoreUploadLost = false;
};

// Every total of the profile that differs from the server's, as text; empty when none.
std::string totalsMismatch(const ServerAhead& ahead) {
    UserInfo* device = profile();
    rapidjson::Document state = serverState();
    auto player = state.FindMember("player");
    if (player == state.MemberEnd() || !player->value.IsObject()) return "no player on the server";
    const rapidjson::Value& server = player->value;
    std::string differences;
    auto compare = [&](const char* what, long onDevice, long onServer) {
        if (onDevice != onServer)
            differences += std::string(what) + ": device " + std::to_string(onDevice) + ", server " +
                           std::to_string(onServer) + "\n";
    };
    // The hearts the device's timer added are the device's own until its next upload.
    compare("hearts", device->getLife() - device->getExtraTimeLife() + ahead.hearts, member(server, "heart"));
    compare("coins", device->getCredit(), member(server, "gold"));
    compare("gems", device->getDiamond() + ahead.gems, member(server, "gem"));
    auto compareUnlessAhead = [&](const char* what, long onDevice, long onServer) {
        if (ahead.scoreUploadLost && onServer >= onDevice) return;
        compare(what, onDevice, onServer);
    };
    compareUnlessAhead("experience", device->getExp(), member(server, "exp"));
    compareUnlessAhead("level", device->getLevel(), member(server, "level"));
    auto items = server.FindMember("items");
    for (int id = 1; id <= kConsumableGoodsCount; ++id) {
        long onServer = 0;
        if (items != server.MemberEnd() && items->value.IsObject()) {
            long stored = member(items->value, std::to_string(id).c_str());
            onServer = stored < 0 ? 0 : stored;
        }
        compare(("item " + std::to_string(id)).c_str(), device->getItemCount(static_cast<ConsumableGoodsTag>(id - 1)),
                onServer);
    }
    return differences;
}

// A record still kept (its every attempt met a fault) is sent once more, with the faults
// gone; empty when no record is left after that.
std::string keptRecordsSent(RoadDriver& driver, bool& keptToTheEnd) {
    PurchaseLedger* ledger = PurchaseLedger::sharedLedger();
    keptToTheEnd = ledger->hasPendingRecord();
    if (keptToTheEnd) {
        ledger->sendPendingRecord();
        if (!driver.reach({"the kept purchase record sent again", [] { return RoadDriver::idle(); }, nullptr, 60, 60L * 30}))
            return driver.failure();
    }
    return ledger->hasPendingRecord() ? "a purchase record is still kept after a fault-free attempt\n" : "";
}

// No currency lost or credited twice: the gems the profile gained since the first purchase
// are whole packs, at most one per purchase, and each purchase not credited was answered
// with a refusal (a refusal is the server's answer: the ledger settles the record and the
// player sees it); the coins are as they were. The server recorded every purchase the
// profile was credited with, without lost answers exactly the purchases not refused (with
// them a re-send after a lost answer is recorded again). Empty when so; `ahead` takes the
// packs the stand-in took before refusing them.
std::string moneyMismatch(const Road& road, bool applied, ServerAhead& ahead) {
    const long made = road.purchasesMade();
    const long gained = profile()->getDiamond() - road.gemsBeforePurchase();
    const std::string figures = std::to_string(made) + " made, gems " + std::to_string(road.gemsBeforePurchase()) +
                                " before and " + std::to_string(profile()->getDiamond()) + " after";
    if (gained < 0 || gained % kPackGems != 0) return "gems not a whole number of packs: " + figures + "\n";
    const long credited = gained / kPackGems;
    if (credited > made) return "a purchase credited twice: " + figures + "\n";
    if (profile()->getCredit() != road.coinsBeforePurchase())
        return "coins changed by a gem purchase: " + std::to_string(road.coinsBeforePurchase()) + " before, " +
               std::to_string(profile()->getCredit()) + " after\n";
    long refusals = 0;
    for (const server_testing::LoggedRequest& record : Session::server().log("/buyPurchaseItem"))
        refusals += record.fault == "code" || record.fault == "wrongshape";
    if (made - credited > refusals)
        return "a purchase lost: " + figures + ", " + std::to_string(refusals) + " refusals\n";

    rapidjson::Document state = serverState();
    auto player = state.FindMember("player");
    if (player == state.MemberEnd() || !player->value.IsObject()) return "no player on the server\n";
    auto purchases = player->value.FindMember("purchases");
    const long onServer = purchases != player->value.MemberEnd() && purchases->value.IsArray()
                              ? static_cast<long>(purchases->value.Size())
                              : -1;
    const bool recorded = applied ? onServer >= made : onServer == credited;
    if (!recorded)
        return "store purchases: " + std::to_string(made) + " made, " + std::to_string(credited) + " credited, " +
               std::to_string(onServer) + " on the server\n";
    if (applied) ahead.gems = (made - credited) * kPackGems;
    return "";
}

// --- one run ---

struct Options {
    long seed = 1;
    double share = kDefaultShare;
    // The faulted requests take effect on the server first: their answers are lost.
    bool applied = false;
    long friends = -1;  // the server's own default
    double flashMilliseconds = 0;
};

bool parse(int argc, char** argv, Options& options) {
    int values = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--applied") {
            options.applied = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        ++values;
        char* end = nullptr;
        if (name == "--seed") {
            options.seed = std::strtol(argv[i + 1], &end, 10);
        } else if (name == "--share") {
            options.share = std::strtod(argv[i + 1], &end);
        } else if (name == "--friends") {
            options.friends = std::strtol(argv[i + 1], &end, 10);
        } else if (name == "--flash-ms") {
            options.flashMilliseconds = std::strtod(argv[i + 1], &end);
        } else {
            return false;
        }
        if (!end || *end != '\0') return false;
        ++i;
    }
    return values <= 4 && options.share >= 0 && options.share <= 1 && options.flashMilliseconds >= 0;
}

std::string chaosRequest(const Options& options) {
    std::string kinds;
    for (const char* kind : kFaultKinds) {
        // A refusal is an answer, not a lost one: applied first, the stand-in would take the
        // request and then refuse it, which no server does.
        if (options.applied && std::string(kind) == "code") continue;
        kinds += std::string(kinds.empty() ? "" : ",") + "\"" + kind + "\"";
    }
    return R"({"op":"chaos","seed":)" + std::to_string(options.seed) + R"(,"share":)" + std::to_string(options.share) +
           R"(,"seconds":)" + std::to_string(kServerHoldSeconds) + R"(,"apply":)" +
           (options.applied ? "true" : "false") + R"(,"kinds":[)" + kinds + "]}";
}

// "status=2 timeout=0 ..." of the faults the server gave, and their sum.
std::string faultCounts(long& total) {
    rapidjson::Document answer = Session::server().control(R"({"op":"chaos"})");
    std::string text;
    total = 0;
    auto chaos = answer.FindMember("chaos");
    if (chaos == answer.MemberEnd() || !chaos->value.IsObject()) return "no counts";
    auto counts = chaos->value.FindMember("counts");
    for (const char* kind : kFaultKinds) {
        long count = counts != chaos->value.MemberEnd() && counts->value.IsObject() ? member(counts->value, kind) : 0;
        // A kind not drawn from at all is counted as none.
        if (count < 0) count = 0;
        total += count;
        text += std::string(text.empty() ? "" : " ") + kind + "=" + std::to_string(count);
    }
    return text + " requests=" + std::to_string(member(chaos->value, "requests"));
}

// The game keeps its settings in the working directory: each run starts from none there.
bool enterFreshFolder(long seed, std::filesystem::path& folder) {
    std::error_code error;
    folder = std::filesystem::temp_directory_path(error) /
             ("road-soak-" + std::to_string(seed) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder, error);
    return std::filesystem::create_directories(folder, error) && chdir(folder.c_str()) == 0;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: road_soak [--seed N] [--share 0..1] [--applied] [--friends N] [--flash-ms MS]\n");
        return 2;
    }
    std::vector<std::string> serverOptions;
    if (options.friends >= 0) serverOptions = {"--friends", std::to_string(options.friends)};
    Session::start(serverOptions);
    engine::KeyValueStore::addLatencyToSyncedWritesForTesting(
        std::chrono::microseconds(static_cast<long long>(options.flashMilliseconds * 1000)));
    std::filesystem::path folder;
    if (!Session::connect() || !enterFreshFolder(options.seed, folder)) {
        std::fprintf(stderr, "road_soak: %s\n",
                     Session::isStarted() ? "no working folder" : Session::errorText().c_str());
        return 2;
    }
    engine::HttpClient::getInstance()->setTimeoutForRead(kClientTimeoutSeconds);
    engine::FileUtils::getInstance()->addSearchPath(std::string(PROJECT_SOURCE_DIR) + "/assets");
    engine::View::getShared()->setFrameSize(640, 960);
    // A returning player: the first-play guides and the like prompt seen on this device, no
    // session stored.
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setInt(GameApplication::kFirstLaunchKey, 1);
    store->setInt(MainLayer::kLikeShownKey, 1);
    store->flush();
    rapidjson::Document chaos = Session::server().control(chaosRequest(options));
    if (!chaos.HasMember("ok") || !chaos["ok"].IsBool() || !chaos["ok"].GetBool()) {
        std::fprintf(stderr, "road_soak: the server took no chaos\n");
        return 2;
    }

    int status = 0;
    std::string failure;
    long faults = 0;
    std::string counts;
    {
        GameApplication application;
        application.run();
        RoadDriver driver(kRoadFrameLimit);
        Road road(driver, options.applied);
        if (!road.play()) failure = driver.failure();
        counts = faultCounts(faults);
        // The totals are compared with every answer in: the server holds nothing back now.
        Session::server().control(R"({"op":"clear_faults"})");
        if (failure.empty() && !driver.reach({"every answer in", [] { return RoadDriver::idle(); }, nullptr, 60, 60L * 30}))
            failure = driver.failure();
        bool kept = false;
        ServerAhead ahead;
        ahead.hearts = road.heartsWithAnswerLost();
        if (options.applied) {
            for (const server_testing::LoggedRequest& upload : Session::server().log("/uploadScore"))
                ahead.scoreUploadLost = ahead.scoreUploadLost || !upload.fault.empty();
        }
        if (failure.empty()) failure = keptRecordsSent(driver, kept);
        if (failure.empty()) failure = moneyMismatch(road, options.applied, ahead);
        if (failure.empty()) failure = totalsMismatch(ahead);
        if (!failure.empty()) status = 1;
        if (RoadDriver::tracing()) {
            for (const server_testing::LoggedRequest& request : Session::server().log())
                std::fprintf(stderr, "road: request %s%s%s\n", request.path.c_str(), request.fault.empty() ? "" : " fault ",
                             request.fault.c_str());
        }
        const long credited = (profile()->getDiamond() - road.gemsBeforePurchase()) / kPackGems;
        std::printf("road_soak: seed=%ld %s frames=%ld boxes=%ld kept_purchase=%d faults=%ld %s purchases=%d "
                    "credited=%ld server_ahead_hearts=%ld server_ahead_gems=%ld score_upload_lost=%d peak_rss_mb=%.1f\n",
                    options.seed, status == 0 ? "passed" : "FAILED", driver.frameCount(), driver.boxesClosed(),
                    kept ? 1 : 0, faults, counts.c_str(), road.purchasesMade(), credited, ahead.hearts, ahead.gems,
                    ahead.scoreUploadLost ? 1 : 0,
                    peakResidentMegabytes());
        if (status != 0) std::printf("road_soak: seed=%ld: %s\n", options.seed, failure.c_str());
        std::printf("%s", driver.frameTimeReport(kSlowestFramesShown).c_str());
        store->waitForWrites();
        std::printf("road_frames: synced writes of the settings file in all: %ld\n",
                    engine::KeyValueStore::syncedWriteCount());
        engine::Director::getInstance()->reset();
    }
    Session::disconnect();
    Session::stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
