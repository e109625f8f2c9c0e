#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/UiKitFixture.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/Label.h"
#include "server/ImageConnection.h"
#include "server/JSONManager.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

// A board screen that counts its back presses, as subclasses chain to the base.
class CountingBoard : public BaseCommonBoardLayer {
public:
    static CountingBoard* create() { return createAutoreleased<CountingBoard>(); }
    void backDidClicked(Ref* sender) override {
        // The base handler runs first, so a counted press has also been through the base
        // behaviour.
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
        // One pass of zero length puts the scene on stage without moving its animations forward.
        step(1, 0);
        return board;
    }

};

TEST_F(BaseCommonBoardLayerTest, TheFrameIsBuiltHiddenInPlace) {
    BaseCommonBoardLayer* board = BaseCommonBoardLayer::create();
    ASSERT_NE(board, nullptr);
    board->setBackButtonText("BACK");
    board->setTitleText("PAUSE");
    // The board is not on stage, so this records the state before the entry begins.
    EXPECT_TRUE(GoldenDump::matches(board->dump(), "core", "board_screen"));
    // That is 510 x 585.
    EXPECT_EQ(board->getContentLayer()->getContentSize(), Size(600 - 90, 740 - 155));
    EXPECT_TRUE(board->isDay());
}

TEST_F(BaseCommonBoardLayerTest, WithoutItsBoardPictureThereIsNoBoardScreen) {
    // With nowhere to search, no picture can be found, and create() must answer null rather than
    // give a half-built board.
    FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(BaseCommonBoardLayer::create(), nullptr);
}

TEST_F(BaseCommonBoardLayerTest, TheBackButtonBoardAndMascotsEnterOnStage) {
    CountingBoard* board = showBoard();
    step(6, 0.05f);  // 0.3 s
    EXPECT_GT(board->getBackButton()->getScale(), 0);
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagLeftMascot)->getOpacity(), 255);
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagRightMascot)->getOpacity(), 255);
    // Another second, 1.3 s in all, takes the board and the button past their entry.
    step(20, 0.05f);
    EXPECT_FLOAT_EQ(board->getBoard()->getScale(), 1);
    // A single action left means the entry has ended and only the idle motion goes on.
    EXPECT_EQ(board->getBackButton()->numberOfRunningActions(), 1u) << "breathing";
    TouchDriver::tapCentreOf(board->getBackButton());
    EXPECT_EQ(board->backPresses, 1);
}

TEST_F(BaseCommonBoardLayerTest, SwitchedOffMenusAreTheScreensOwnNotThoseInTheBoard) {
    CountingBoard* board = showBoard();
    Menu* inner = Menu::create();
    // This menu sits in the content layer and the next one directly on the board; only the direct
    // child may be switched off.
    board->getContentLayer()->addChild(inner);
    Menu* own = Menu::create();
    board->addChild(own);
    board->disableAllBtns();
    EXPECT_FALSE(static_cast<Menu*>(board->getChildByTag(BaseCommonBoardLayer::kTagBackMenu))->isTouchEnabled());
    EXPECT_FALSE(own->isTouchEnabled());
    EXPECT_TRUE(inner->isTouchEnabled());
    // Waits out the entry, so the tap that follows fails because the menu is off and not because
    // the button is still small.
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
    // Replacing the scene lets go of the board, so the test holds its own reference to inspect the
    // transfers afterwards; the release at the end balances it.
    board->retain();
    director()->replaceScene(Scene::create());
    step(2);
    // Without a delegate, an answer that arrives late has no screen to call back into.
    EXPECT_EQ(request->getDelegate(), nullptr);
    EXPECT_EQ(download->getDelegate(), nullptr);
    EXPECT_EQ(board->getPendingTransfers().getRequests()->count(), 1u) << "held until the screen goes";
    EXPECT_EQ(board->getPendingTransfers().getDownloads()->count(), 1u);
    board->release();
}

TEST_F(BaseCommonBoardLayerTest, TheSkyFollowsTheClockASecondAfterTheReturn) {
    CountingBoard* board = showBoard();
    setClock(19, 0, 0);
    // Moving the clock alone changes nothing on the board; this notification, sent when the app
    // returns, starts the wait.
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    step(50);
    EXPECT_TRUE(board->isDay()) << "not at once";
    // The 50 passes before this stay within the second, and these 20 carry it past the end.
    step(20);
    EXPECT_FALSE(board->isDay());
    EXPECT_EQ(board->getChildByTag(BaseCommonBoardLayer::kTagCloud), nullptr);
}

}  // namespace
