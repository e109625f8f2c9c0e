#include <gtest/gtest.h>

#include "core/BaseCommonBoardLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/GameApplication.h"
#include "core/UiKitFixture.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/text/Label.h"
#include "server/ImageConnection.h"
#include "server/JSONManager.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

// A board screen that counts its back presses, as subclasses chain to the base.
class CountingBoard : public BaseCommonBoardLayer {
public:
    static CountingBoard* create() { return createAutoreleased<CountingBoard>(); }
    void backDidClicked(Ref* sender) override {
        BaseCommonBoardLayer::backDidClicked(sender);
        ++backPresses;
    }
    int backPresses = 0;
};

class BaseCommonBoardLayerTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        setClock(10, 0, 0);
    }

    static CountingBoard* showBoard() {
        Scene* scene = Scene::create();
        CountingBoard* board = CountingBoard::create();
        scene->addChild(board);
        director()->runWithScene(scene);
        step(1, 0);
        return board;
    }

};

TEST_F(BaseCommonBoardLayerTest, TheFrameIsBuiltHiddenInPlace) {
    BaseCommonBoardLayer* board = BaseCommonBoardLayer::create();
    ASSERT_NE(board, nullptr);
    board->setBackButtonText("BACK");
    board->setTitleText("PAUSE");
    EXPECT_EQ(board->dump(),
              "BaseCommonBoardLayer z=0 pos=(0,0)\n"
              "  Sprite tag=1009 z=0 pos=(0,0) scale=2 picture=\"landing_bg01_android.png\"\n"
              "  ParallaxNode tag=1008 z=0 pos=(0,0) layers=6\n"
              "    Sprite z=-1 pos=(940,800) picture=\"landing_cloud03.png\"\n"
              "    Sprite z=-1 pos=(740,710) picture=\"landing_cloud02.png\"\n"
              "    Sprite z=-1 pos=(640,600) picture=\"landing_cloud01.png\"\n"
              "    Sprite z=-1 pos=(1190,710) picture=\"landing_cloud03.png\"\n"
              "    Sprite z=-1 pos=(1390,600) picture=\"landing_cloud02.png\"\n"
              "    Sprite z=-1 pos=(640,860) picture=\"landing_cloud01.png\"\n"
              "  Menu tag=1007 z=1 pos=(0,0)\n"
              "    CustomMenuItemSprite z=0 pos=(85,900) scale=0\n"
              "      Sprite z=0 pos=(0,0) picture=\"btn_back.png\"\n"
              "      Label tag=1002 z=0 pos=(75,40) text=\"BACK\"\n"
              "  Sprite tag=1001 z=1 pos=(320,470) scale=0 picture=\"table_setting.png\"\n"
              "    Label tag=1003 z=0 pos=(300,660) text=\"PAUSE\"\n"
              "    Layer tag=1004 z=0 pos=(44,36)\n"
              "  Sprite tag=1006 z=9999 pos=(0,-20) scale=0.7 opacity=0 picture=\"zizo2.png\"\n"
              "  Sprite tag=1005 z=9999 pos=(630,0) scale=0.7 opacity=0 picture=\"vozid2.png\"\n");
    EXPECT_EQ(board->getContentLayer()->getContentSize(), Size(600 - 90, 740 - 155));
    EXPECT_TRUE(board->isDay());
}

TEST_F(BaseCommonBoardLayerTest, TheBackButtonBoardAndMascotsEnterOnStage) {
    CountingBoard* board = showBoard();
    step(6, 0.05f);  // 0.3 s
    EXPECT_GT(board->getBackButton()->getScale(), 0);
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagLeftMascot)->getOpacity(), 255);
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagRightMascot)->getOpacity(), 255);
    step(20, 0.05f);
    EXPECT_FLOAT_EQ(board->getBoard()->getScale(), 1);
    EXPECT_EQ(board->getBackButton()->numberOfRunningActions(), 1u) << "breathing";
    TouchDriver::tapCentreOf(board->getBackButton());
    EXPECT_EQ(board->backPresses, 1);
}

TEST_F(BaseCommonBoardLayerTest, SwitchedOffMenusAreTheScreensOwnNotThoseInTheBoard) {
    CountingBoard* board = showBoard();
    Menu* inner = Menu::create();
    board->getContentLayer()->addChild(inner);
    Menu* own = Menu::create();
    board->addChild(own);
    board->disableAllBtns();
    EXPECT_FALSE(static_cast<Menu*>(board->getChildByTag(BaseCommonBoardLayer::kTagBackMenu))->isTouchEnabled());
    EXPECT_FALSE(own->isTouchEnabled());
    EXPECT_TRUE(inner->isTouchEnabled());
    step(30, 0.05f);
    TouchDriver::tapCentreOf(board->getBackButton());
    EXPECT_EQ(board->backPresses, 0);
    board->enableAllBtns();
    EXPECT_TRUE(own->isTouchEnabled());
    TouchDriver::tapCentreOf(board->getBackButton());
    EXPECT_EQ(board->backPresses, 1);
}

TEST_F(BaseCommonBoardLayerTest, LeavingTheStageDetachesRequestsAndDownloadsAndKeepsThem) {
    CountingBoard* board = showBoard();
    JSONManager* request = JSONManager::create();
    ImageConnection* download = ImageConnection::create("https://localhost/a.png");
    struct Owner : ImageConnectionDelegate, JSONManagerDelegate {
    } owner;
    request->setDelegate(&owner);
    download->setDelegate(&owner);
    board->getPendingTransfers().add(request);
    board->getPendingTransfers().add(download);
    board->retain();
    director()->replaceScene(Scene::create());
    step(2);
    EXPECT_EQ(request->getDelegate(), nullptr);
    EXPECT_EQ(download->getDelegate(), nullptr);
    EXPECT_EQ(board->getPendingTransfers().getRequests()->count(), 1u) << "held until the screen goes";
    EXPECT_EQ(board->getPendingTransfers().getDownloads()->count(), 1u);
    board->release();
}

TEST_F(BaseCommonBoardLayerTest, TheSkyFollowsTheClockASecondAfterTheReturn) {
    CountingBoard* board = showBoard();
    setClock(19, 0, 0);
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    step(50);
    EXPECT_TRUE(board->isDay()) << "not at once";
    step(20);
    EXPECT_FALSE(board->isDay());
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagCloud), nullptr);
}

}  // namespace
