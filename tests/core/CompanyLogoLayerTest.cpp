/*
 * Checks the opening logo screen: how the logo appears, and when the screen hands over to the
 * landing screen. The hand-over waits for both the end of the animation and the report of a
 * preloaded picture, with a fall-back delay for when no report comes. The tests choose the case
 * through the resource search paths, enter the screen, then step a fixed dt while counting the
 * seconds since entry. Where the preload cannot be found, a test may call completeLoadImage itself
 * to place the report at a chosen moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"
#include "home/CompanyLogoLayer.h"
#include "home/MainLayer.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kAnimationEnd = 2.8f;
// A hand-over is seen in the pass after the one that asked for it.
constexpr float kTolerance = 2 * kStep;

// Search paths and the log sink outlast a single test, so the fixture saves or clears them. The
// sink captures this and has to be gone before the fixture is destroyed.
class CompanyLogoLayerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        // Drops the test's reference first, so the layer is not kept alive past the engine's
        // teardown.
        logo_ = nullptr;
        EngineFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        engine::setLogSink({});
    }

    // The game's own pictures.
    void useProjectAssets() {
        engine::FileUtils::getInstance()->setSearchPaths({std::string(PROJECT_SOURCE_DIR) + "/assets/"});
    }

    // A folder with the logo but without the picture the screen preloads, whose load then
    // never reports.
    void useAssetsWithoutThePreload() {
        // Only the logo is copied, so the preloaded picture cannot be found on the single search
        // path set below.
        std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/assets/companyLogo.png",
                                   folder_.file("companyLogo.png"));
        engine::FileUtils::getInstance()->setSearchPaths({folder_.path() + "/"});
    }

    // Runs the logo screen as the first scene; the clock starts with its entry.
    void enterLogoScreen() {
        engine::Scene* scene = engine::Scene::create();
        // The fixture holds its own reference because tests go on asking the layer for its flags
        // and counts after the landing scene has replaced it.
        logo_ = CompanyLogoLayer::create();
        scene->addChild(logo_.get());
        runScene(scene);
        // Has to follow runScene, since every time in these tests is measured from the logo's
        // entry.
        elapsed_ = 0;
    }

    static bool landingScreenShown() {
        engine::Scene* scene = director()->getRunningScene();
        // The scene must hold a MainLayer and nothing else, so the logo's own scene does not pass.
        return scene && scene->getChildrenCount() == 1 &&
               dynamic_cast<MainLayer*>(scene->getChildren().front()) != nullptr;
    }

    // Steps with the fixed dt until the landing screen is current or `limit` seconds have
    // passed since the logo's entry; `eachPass` runs after every pass. Returns the time seen.
    float stepUntilLanding(float limit, const std::function<void()>& eachPass = {}) {
        // The limit counts from entry, not from this call. The landing check comes before each
        // step, so a hand-over already made costs no further time, and on a timeout the returned
        // value is at or just past the limit.
        while (!landingScreenShown() && elapsed_ < limit) {
            step(1, kStep);
            elapsed_ += kStep;
            if (eachPass) eachPass();
        }
        return elapsed_;
    }

    void stepFor(float seconds) {
        float end = elapsed_ + seconds;
        // Whole steps only, so the clock may run past the end by up to 1/60 s. A duration of zero
        // or less does nothing.
        while (elapsed_ < end) {
            step(1, kStep);
            elapsed_ += kStep;
        }
    }

    engine::RefPtr<CompanyLogoLayer> logo_;
    float elapsed_ = 0;
    std::vector<std::string> logLines_;

private:
    testing_support::TempFolder folder_;
    std::vector<std::string> savedSearchPaths_;
};

TEST_F(CompanyLogoLayerTest, ShowsTheLogoSmallAndTransparentOnWhite) {
    useProjectAssets();
    enterLogoScreen();
    EXPECT_EQ(logo_->dump(),
              "CompanyLogoLayer z=0 pos=(0,0)\n"
              "  LayerColor z=0 pos=(320,480) color=(255,255,255) size=(640,960)\n"
              "  Sprite z=0 pos=(320,480) scale=0.4 opacity=0 picture=\"companyLogo.png\"\n");
}

// Times after entry and what the player sees of the logo then.
struct LogoFrame {
    float at;
    float scale;
    int opacity;
};

TEST_F(CompanyLogoLayerTest, TheLogoFadesInZoomingAndSettles) {
    useProjectAssets();
    enterLogoScreen();
    // The sprite is the last child, in front of the white background, as the dump in the test
    // above shows.
    engine::Node* logo = logo_->getChildren().back();
    const LogoFrame frames[] = {
        {0.45f, 0.4f, 0},     // still waiting
        {0.82f, 0.64f, 255},  // faded in and zoomed
        {2.7f, 0.8f, 255},    // settled
    };
    for (const LogoFrame& frame : frames) {
        // Frame times count from entry while stepFor takes a duration, so the time already spent
        // is subtracted; an overshoot from one frame is not carried into the next.
        stepFor(frame.at - elapsed_);
        SCOPED_TRACE(frame.at);
        EXPECT_NEAR(logo->getScale(), frame.scale, 5e-3);
        EXPECT_EQ(logo->getOpacity(), frame.opacity);
    }
}

TEST_F(CompanyLogoLayerTest, AFastLoadHandsOverAtTheEndOfTheAnimationAndTheFallBackStaysQuiet) {
    useProjectAssets();
    enterLogoScreen();
    // Waiting for the loader after each pass keeps the result independent of how fast the machine
    // reads the picture, so only the animation decides the time.
    float shownAt = stepUntilLanding(10, [] { engine::TextureCache::getInstance()->waitForAsync(); });
    EXPECT_NEAR(shownAt, kAnimationEnd, kTolerance);
    EXPECT_TRUE(logo_->isAnimationEnded());
    EXPECT_EQ(logo_->getLoadedImageCount(), logo_->getImageCount());
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("start_star.png"), nullptr);

    engine::Scene* landing = director()->getRunningScene();
    // Runs to one second past the fall-back delay. A fall-back that was still armed would show up
    // as another scene, running or queued.
    stepFor(CompanyLogoLayer::kFallbackDelay + 1 - elapsed_);
    EXPECT_EQ(director()->getRunningScene(), landing);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_FALSE(logo_->isFallbackFired());
}

TEST_F(CompanyLogoLayerTest, ALoadReportedAfterTheAnimationHandsOverAtTheReport) {
    useAssetsWithoutThePreload();
    enterLogoScreen();
    constexpr float kReportAt = 4.0f;
    stepFor(kReportAt);
    // Without this the rest would prove nothing: the animation is over by 4 s, and only the
    // missing report may be holding the screen back.
    ASSERT_FALSE(landingScreenShown());
    EXPECT_TRUE(logo_->isAnimationEnded());
    EXPECT_EQ(logo_->getImageCount(), 1);
    EXPECT_EQ(logo_->getLoadedImageCount(), 0);

    // The report the texture cache would make.
    logo_->completeLoadImage(nullptr);
    float shownAt = stepUntilLanding(10);
    EXPECT_NEAR(shownAt, kReportAt, kTolerance);
    EXPECT_FALSE(logo_->isFallbackFired());
}

TEST_F(CompanyLogoLayerTest, WithoutAReportTheFallBackHandsOverAtSevenSecondsAndALateReportChangesNothing) {
    useAssetsWithoutThePreload();
    enterLogoScreen();
    // Waiting on the loader here shows that the report is truly absent and not merely late.
    float shownAt = stepUntilLanding(10, [] { engine::TextureCache::getInstance()->waitForAsync(); });
    EXPECT_NEAR(shownAt, CompanyLogoLayer::kFallbackDelay, kTolerance);
    EXPECT_TRUE(logo_->isFallbackFired());
    EXPECT_EQ(logo_->getLoadedImageCount(), 0);

    engine::Scene* landing = director()->getRunningScene();
    // The late report is still counted, from 0 to 1, but must not start a second hand-over.
    logo_->completeLoadImage(nullptr);
    stepFor(1);
    EXPECT_EQ(logo_->getLoadedImageCount(), 1);
    EXPECT_EQ(director()->getRunningScene(), landing);
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

TEST_F(CompanyLogoLayerTest, AMissingLogoPictureKeepsThePaceOfTheHandOver) {
    engine::FileUtils::getInstance()->setSearchPaths({});
    // The preload is then missing too; its report stands in for a picture found elsewhere.
    enterLogoScreen();
    stepFor(2);
    // The report comes at 2 s, before the animation's end at 2.8 s, so the screen must still wait
    // for the animation even with no logo to animate.
    logo_->completeLoadImage(nullptr);
    float shownAt = stepUntilLanding(10);
    EXPECT_NEAR(shownAt, kAnimationEnd, kTolerance);
    EXPECT_FALSE(logLines_.empty());
}

}  // namespace
