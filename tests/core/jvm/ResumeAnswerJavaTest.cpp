#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "app/GameApplication.h"
#include "core/ConsumableGoodsTag.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "home/LoginBonusLayer.h"
#include "support/EngineReset.h"

using namespace engine;

namespace {

constexpr const char* kInstalled = "1.97";

// The application's answer to the resume request on a plain current screen, with the Java
// side telling the installed version: the bonus popup and the update prompt it raises there.
class ResumeAnswerJavaTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        testing_support::resetEngineAtDesignSize();
        environment_.setUp();
        jstring installed = env_->NewStringUTF(kInstalled);
        callStaticVoid("org/gameengine/standin/Device", "setAppVersionNumber", "(Ljava/lang/String;)V", installed);
        env_->DeleteLocalRef(installed);
        screen_ = Layer::create();
        Scene* scene = Scene::create();
        scene->addChild(screen_);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        environment_.tearDown();
        JavaVmTest::TearDown();
    }

    // A successful resume answer as the reader delivers it.
    static Dictionary* answer(int popup, const char* version, const char* day = "0", int gem = 0,
                              const char* item = "0") {
        Dictionary* dict = Dictionary::create();
        dict->setObject(Integer::create(1), "status");
        dict->setObject(String::create("120"), "countdown");
        dict->setObject(String::create(version), "version");
        dict->setObject(Integer::create(popup), "popup");
        dict->setObject(String::create(day), "dbid");
        dict->setObject(Integer::create(0), "dbgold");
        dict->setObject(Integer::create(gem), "dbgem");
        dict->setObject(String::create(item), "dbcgdid");
        return dict;
    }

    std::vector<HorizontalButtonsAlert*> prompts() const {
        std::vector<HorizontalButtonsAlert*> found;
        for (Node* child : screen_->getChildren())
            if (auto* prompt = dynamic_cast<HorizontalButtonsAlert*>(child)) found.push_back(prompt);
        return found;
    }
    Node* bonusPopup() const { return screen_->getChildByTag(GameApplication::kTagLoginBonus); }

    void press(int buttonTag, HorizontalButtonsAlert* prompt) {
        Node* button = Node::create();
        button->setTag(buttonTag);
        app_.horizontalButtonsAlertDidClickButton(button, prompt);
    }
    bool productPageOpened() {
        for (const std::string& call : calls())
            if (call.find("AndroidBridge.openURLWithAddressStr") == 0 &&
                call.find(build_settings::kProductPageUrl) != std::string::npos)
                return true;
        return false;
    }

    uikit_testing::UiKitEnvironment environment_;
    GameApplication app_;
    Layer* screen_ = nullptr;
};

TEST_F(ResumeAnswerJavaTest, WithoutABonusOnlyAPopupOfOneAndAnotherVersionPromptTheUpdate) {
    struct Case {
        const char* name;
        int popup;
        const char* version;
        bool prompted;
    };
    const Case cases[] = {
        {"allowed, a newer version", 1, "2.00", true},
        {"allowed, an older version", 1, "1.50", true},
        {"allowed, the same version", 1, kInstalled, false},
        {"not allowed", 0, "2.00", false},
        {"neither 0 nor 1", 2, "2.00", false},
        {"below 0", -1, "2.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->removeAllChildren();
        app_.jsonManagerDidParseResumeGameWithDict(answer(c.popup, c.version), nullptr, nullptr);
        EXPECT_EQ(bonusPopup(), nullptr);
        ASSERT_EQ(prompts().size(), c.prompted ? 1u : 0u);
        if (c.prompted) {
            EXPECT_EQ(prompts()[0]->getZOrder(), GameApplication::kZOrderPopup);
        }
    }
}

TEST_F(ResumeAnswerJavaTest, WithABonusThePromptWaitsForThePopupsClose) {
    app_.jsonManagerDidParseResumeGameWithDict(answer(1, "2.00", "3", 5), nullptr, nullptr);
    ASSERT_NE(bonusPopup(), nullptr);
    EXPECT_TRUE(prompts().empty());
    app_.loginBonusLayerDidClickClose();
    EXPECT_EQ(bonusPopup(), nullptr);
    EXPECT_EQ(prompts().size(), 1u);
}

TEST_F(ResumeAnswerJavaTest, UpdateOpensTheProductPageAndSkipOnlyCloses) {
    app_.jsonManagerDidParseResumeGameWithDict(answer(1, "2.00"), nullptr, nullptr);
    ASSERT_EQ(prompts().size(), 1u);
    press(100, prompts()[0]);
    EXPECT_TRUE(prompts().empty());
    EXPECT_FALSE(productPageOpened());

    app_.jsonManagerDidParseResumeGameWithDict(answer(1, "2.00"), nullptr, nullptr);
    ASSERT_EQ(prompts().size(), 1u);
    press(GameApplication::kTagUpdateButton, prompts()[0]);
    EXPECT_TRUE(prompts().empty());
    EXPECT_TRUE(productPageOpened());
}

TEST_F(ResumeAnswerJavaTest, AnItemBonusIsShownAndCreditsNothingOnTheDevice) {
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setCredit(300);
    profile->setDiamond(7);
    app_.jsonManagerDidParseResumeGameWithDict(answer(0, kInstalled, "2", 0, "7"), nullptr, nullptr);
    ASSERT_NE(bonusPopup(), nullptr);
    EXPECT_EQ(app_.getDailyBonus().rewardType, 3);
    EXPECT_EQ(app_.getDailyBonus().amount, 7);
    EXPECT_EQ(profile->getCredit(), 300);
    EXPECT_EQ(profile->getDiamond(), 7);
    for (int tag = 0; tag < kConsumableGoodsCount; ++tag) {
        EXPECT_EQ(profile->getItemCount(static_cast<ConsumableGoodsTag>(tag)), 0) << tag;
    }
}

}  // namespace
