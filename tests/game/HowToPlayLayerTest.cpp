/*
 * Drives the how-to-play panel with simulated touches and checks which page it shows, where its
 * scroll view stands and which picture is opaque. The pages lie side by side in one wide scroll
 * view, so a page turn changes the horizontal offset, while the vertical offset scrolls the text.
 * Tests that use the helpers call showPanel() first, since the helpers read the panel it stores;
 * then press() or turn() sends the touch and expectOnPage() compares label, opacity and offset
 * together.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlayScreenFixture.h"
#include "core/Localization.h"
#include "engine/input/Menu.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/text/Label.h"
#include "game/HowToPlayLayer.h"
#include "support/GoldenDump.h"
#include "support/TouchDriver.h"

namespace {

using game_testing::PlayScreenFixture;

// The panel alone in the running scene, in English unless a test says otherwise.
class HowToPlayLayerTest : public PlayScreenFixture {
protected:
    void SetUp() override {
        PlayScreenFixture::SetUp();
        setLanguage(kLanguageEnglish);
    }

    HowToPlayLayer* showPanel() {
        panel = HowToPlayLayer::create();
        director()->getRunningScene()->addChild(panel);
        return panel;
    }

    engine::Node* content() const {
        return panel->getChildByTag(HowToPlayLayer::kBoardTag)->getChildByTag(HowToPlayLayer::kContentTag);
    }
    engine::Menu* arrows() const {
        return dynamic_cast<engine::Menu*>(content()->getChildByTag(HowToPlayLayer::kArrowMenuTag));
    }
    std::string pageLabel() const {
        return dynamic_cast<engine::Label*>(content()->getChildByTag(HowToPlayLayer::kPageLabelTag))->getString();
    }
    // Presses an arrow with a finger and lets the page turn end.
    void press(int arrowTag) {
        engine::Node* arrow = arrows()->getChildByTag(arrowTag);
        const engine::Size size = arrow->getContentSize();
        // The tap goes to the arrow's centre in world coordinates, because the arrow sits several
        // nodes deep and its own coordinates mean nothing to a touch.
        testing_support::TouchDriver::tap(arrow->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        step();
    }
    void turn(int arrowTag) {
        press(arrowTag);
        // Long enough for the page turn to end; press() alone leaves the turn running, which the
        // test of a press during a turn relies on.
        run(0.2f);
    }
    float pageWidth() const { return content()->getContentSize().width; }
    float topOffset() const {
        const float h = content()->getContentSize().height;
        // View height minus content height, the offset at which the top of the content meets the
        // top of the view. The height h cancels out: with h = 600 it is 510 - 650 = -140.
        return (h - 90) - (h + 50);
    }
    std::vector<int> opaquePages() const {
        std::vector<int> pages;
        for (int page = 1; page <= HowToPlayLayer::kPageCount; ++page) {
            // Full opacity marks the page being shown. expectOnPage() wants exactly one such
            // picture, so a new page short of 255 or an old page still at 255 fails.
            if (panel->pagePicture(page)->getOpacity() == 255) pages.push_back(page);
        }
        return pages;
    }
    void expectOnPage(int page) const {
        EXPECT_EQ(panel->currentPage(), page);
        EXPECT_EQ(pageLabel(), std::to_string(page) + "/10");
        EXPECT_EQ(opaquePages(), std::vector<int>{page});
        const engine::Vec2 offset = panel->getScrollView()->getContentOffset();
        // Page 1 stands at offset 0 and each further page one page width to the left, so page 3
        // expects -2 * pageWidth().
        EXPECT_FLOAT_EQ(offset.x, -(page - 1) * pageWidth());
        EXPECT_FLOAT_EQ(offset.y, topOffset());
    }

    HowToPlayLayer* panel = nullptr;
};

TEST_F(HowToPlayLayerTest, OpensOnTheTopOfPageOneInsideTheBoard) {
    showPanel();
    engine::Node* board = panel->getChildByTag(HowToPlayLayer::kBoardTag);
    ASSERT_NE(board, nullptr);
    const engine::Size b = board->getContentSize();
    EXPECT_EQ(board->getPosition(), engine::Vec2(320, 960 - b.height / 2 - 115));
    EXPECT_EQ(content()->getContentSize(), engine::Size(b.width - 90, b.height - 155));
    EXPECT_EQ(content()->getPosition(), engine::Vec2(44, 36));
    auto* title = dynamic_cast<engine::Label*>(board->getChildByTag(HowToPlayLayer::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), getStringWithKey("HOW_TO_PLAY"));

    const float w = pageWidth();
    engine::Node* left = arrows()->getChildByTag(HowToPlayLayer::kLeftArrowTag);
    engine::Node* right = arrows()->getChildByTag(HowToPlayLayer::kRightArrowTag);
    EXPECT_FLOAT_EQ(left->getPositionX(), w / 2 - 100);
    EXPECT_FLOAT_EQ(right->getPositionX(), w / 2 + 100);
    EXPECT_FLOAT_EQ(content()->getChildByTag(HowToPlayLayer::kPageLabelTag)->getPositionY(), right->getPositionY());

    engine::ScrollView* view = panel->getScrollView();
    EXPECT_EQ(view->getViewSize(), engine::Size(w, content()->getContentSize().height - 90));
    EXPECT_EQ(view->getDirection(), engine::ScrollView::Direction::Vertical);
    EXPECT_EQ(view->getContentSize(), engine::Size(10 * w, content()->getContentSize().height + 50));
    expectOnPage(1);
    EXPECT_TRUE(testing_support::GoldenDump::matches(panel->dump(), "game", "how_to_play_panel"));
}

TEST_F(HowToPlayLayerTest, PagePicturesFollowTheRequestLanguageFromPageSeven) {
    struct Case {
        _Language language;
        int page;
        std::string picture;
    };
    // Page 6 has the same picture in English and Japanese, while from page 7 on the name ends in a
    // language code. The 0 before the number is fixed and not padding to two digits, so page 10
    // reads 010.
    const Case cases[] = {
        {kLanguageEnglish, 1, "htp_img_01.jpg"},     {kLanguageEnglish, 6, "htp_img_06.jpg"},
        {kLanguageEnglish, 7, "htp_img_07_en.jpg"},  {kLanguageEnglish, 10, "htp_img_010_en.jpg"},
        {kLanguageJapanese, 6, "htp_img_06.jpg"},    {kLanguageJapanese, 7, "htp_img_07_jp.jpg"},
        {kLanguageKorean, 9, "htp_img_09_kr.jpg"},   {kLanguageKorean, 10, "htp_img_010_kr.jpg"},
    };
    for (const Case& c : cases) {
        setLanguage(c.language);
        HowToPlayLayer* shown = HowToPlayLayer::create();
        auto* picture = dynamic_cast<engine::Sprite*>(shown->pagePicture(c.page));
        ASSERT_NE(picture, nullptr) << "page " << c.page;
        EXPECT_EQ(picture->getPictureName(), c.picture) << "page " << c.page;
    }
}

TEST_F(HowToPlayLayerTest, TheArrowsWalkThroughEveryPageAndBack) {
    showPanel();
    for (int page = 2; page <= 10; ++page) {
        turn(HowToPlayLayer::kRightArrowTag);
        expectOnPage(page);
    }
    for (int page = 9; page >= 1; --page) {
        turn(HowToPlayLayer::kLeftArrowTag);
        expectOnPage(page);
    }
}

TEST_F(HowToPlayLayerTest, NoPageBeforeTheFirstOrAfterTheLastAndTheArrowsStayOn) {
    showPanel();
    press(HowToPlayLayer::kLeftArrowTag);
    // Checked before a turn would have had time to end: a press with no page to go to must not
    // lock the arrows, as a real turn does.
    EXPECT_TRUE(arrows()->isTouchEnabled());
    run(0.2f);
    expectOnPage(1);

    for (int page = 2; page <= 10; ++page) turn(HowToPlayLayer::kRightArrowTag);
    press(HowToPlayLayer::kRightArrowTag);
    EXPECT_TRUE(arrows()->isTouchEnabled());
    run(0.2f);
    expectOnPage(10);
}

TEST_F(HowToPlayLayerTest, AnArrowPressedDuringAPageTurnDoesNothing) {
    showPanel();
    press(HowToPlayLayer::kRightArrowTag);
    EXPECT_FALSE(arrows()->isTouchEnabled());
    // This press lands while the menu ignores touches, so after the run the panel is on page 2 and
    // not 3.
    press(HowToPlayLayer::kRightArrowTag);
    run(0.2f);
    EXPECT_TRUE(arrows()->isTouchEnabled());
    expectOnPage(2);
}

TEST_F(HowToPlayLayerTest, ANewPageShowsTheTopOfItsTextWhereverTheOldOneWasScrolled) {
    showPanel();
    engine::ScrollView* view = panel->getScrollView();
    // Scrolls the old page 40 away from its top, from -140 to -100, so a turn that kept the
    // vertical offset would fail.
    view->setContentOffset(engine::Vec2(0, topOffset() + 40));
    turn(HowToPlayLayer::kRightArrowTag);
    expectOnPage(2);
}

TEST_F(HowToPlayLayerTest, ADragMovesTheTextUpAndDownButNeverTurnsThePage) {
    showPanel();
    engine::ScrollView* view = panel->getScrollView();
    const engine::Rect area = view->getViewRect();
    const engine::Vec2 from(area.midX(), area.midY());
    testing_support::TouchDriver::down(1, from);
    step();
    // Mostly sideways, 200 to the left against 30 upwards. If the view followed the finger in both
    // directions, x would leave 0.
    testing_support::TouchDriver::move(1, from + engine::Vec2(-200, 30));
    step();
    testing_support::TouchDriver::up(1, from + engine::Vec2(-200, 30));
    run(1);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_EQ(panel->currentPage(), 1);
}

}  // namespace
