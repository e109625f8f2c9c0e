/*
 * Drives the process-wide AudioEngine through music, effects, preloading, volumes and its log of
 * calls, checking the state getters as well as the logged text. The tests share the one instance
 * from getInstance(), so the fixture resets it around each of them; the exact effect ids and the
 * whole-log comparisons depend on that fresh start. Several tests make a run of calls, check the
 * state in between, and then compare historyText() with the complete list, so a new or moved call
 * in such a test also needs its line there. Getters leave no line in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

class AudioEngineTest : public ::testing::Test {
protected:
    // Without a reset first, music, ids and log lines left by an earlier user of the instance
    // would show up in the exact comparisons.
    void SetUp() override { audio()->reset(); }
    void TearDown() override { audio()->reset(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, BackgroundMusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("lumora_sfx_set3.m4a", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "paused music is not playing";
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // A plain stop keeps the file name, which is what lets the rewind below start the music again.
    // Stopping with true empties the name, so the second rewind has nothing to play.
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "lumora_sfx_set3.m4a") << "kept without release";
    audio()->rewindBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "rewind plays the kept music from its start";
    audio()->stopBackgroundMusic(true);
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "");
    audio()->rewindBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "nothing left to rewind";
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "nothing paused to resume";
    // Calls that change nothing are logged too: the final rewind and resume have no effect on
    // playback, yet each has its line.
    EXPECT_EQ(audio()->historyText(),
              (Lines{"playBackgroundMusic lumora_sfx_set3.m4a loop", "pauseBackgroundMusic", "resumeBackgroundMusic",
                     "stopBackgroundMusic", "rewindBackgroundMusic", "stopBackgroundMusic release",
                     "rewindBackgroundMusic", "resumeBackgroundMusic"}));
}

TEST_F(AudioEngineTest, NewMusicReplacesTheOldAndAWarningMayPlayOnce) {
    audio()->playBackgroundMusic("lumora_sfx_set3.m4a", true);
    // Leaving out the loop argument means play once, and the new call's choice replaces the
    // looping set by the first music.
    audio()->playBackgroundMusic("sfx_timesup.m4a");
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "sfx_timesup.m4a");
    EXPECT_FALSE(audio()->isBackgroundMusicLooping());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectsGetIdsAndOnlyLoopingOnesStayOn) {
    unsigned click = audio()->playEffect("sfx_UI_btn.wav");
    unsigned loop = audio()->playEffect("loop.wav", true);
    unsigned other = audio()->playEffect("loop2.wav", true);
    // Ids count up from 1 after a reset, and one-shot effects use them up as well: 1 for the
    // click, then 2 and 3 for the two loops.
    EXPECT_EQ(click, 1u);
    EXPECT_EQ(loop, 2u);
    EXPECT_FALSE(audio()->isEffectPlaying(click)) << "a one-shot effect is over at once";
    EXPECT_TRUE(audio()->isEffectPlaying(loop));
    audio()->pauseEffect(loop);
    EXPECT_TRUE(audio()->isEffectPaused(loop));
    // Two loops were started and one is paused, so one still counts as playing.
    EXPECT_EQ(audio()->playingEffectCount(), 1u);
    audio()->resumeEffect(loop);
    // Both loops are on again here, so the count goes from 2 to 0, and back to 2 on resuming.
    audio()->pauseAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 0u);
    audio()->resumeAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 2u);
    audio()->stopEffect(other);
    EXPECT_FALSE(audio()->isEffectPlaying(other));
    audio()->stopAllEffects();
    EXPECT_EQ(audio()->playingEffectCount(), 0u);
    audio()->stopEffect(99);  // unknown: logged, nothing else
    EXPECT_EQ(audio()->historyText(),
              (Lines{"playEffect sfx_UI_btn.wav -> 1", "playEffect loop.wav loop -> 2", "playEffect loop2.wav loop -> 3",
                     "pauseEffect 2", "resumeEffect 2", "pauseAllEffects", "resumeAllEffects", "stopEffect 3",
                     "stopAllEffects", "stopEffect 99"}));
}

TEST_F(AudioEngineTest, PreloadAndUnloadKeepTrackOfEffects) {
    audio()->preloadEffect("sfx_UI_btn.wav");
    EXPECT_TRUE(audio()->isEffectPreloaded("sfx_UI_btn.wav"));
    audio()->unloadEffect("sfx_UI_btn.wav");
    EXPECT_FALSE(audio()->isEffectPreloaded("sfx_UI_btn.wav"));
    audio()->preloadBackgroundMusic("lumora_sfx_set3.m4a");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // One preload, one unload and one music preload make three entries; preloading music does not
    // start it.
    EXPECT_EQ(audio()->history().size(), 3u);
}

TEST_F(AudioEngineTest, MissingNamesAreLoggedAndChangeNothing) {
    audio()->playBackgroundMusic("lumora_sfx_set3.m4a", true);
    // Null and the empty name are treated alike: a bare line in the log, while the current music
    // stays as it was.
    audio()->playBackgroundMusic(nullptr);
    audio()->playBackgroundMusic("");
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "lumora_sfx_set3.m4a");
    // An id of 0 means no effect was started. No id is used up, so the next effect that plays gets
    // 1, and the refused call is logged without an arrow.
    EXPECT_EQ(audio()->playEffect(nullptr, true), 0u);
    audio()->preloadEffect(nullptr);
    EXPECT_EQ(audio()->playingEffectCount(), 0u);
    // A name that is no file is not looked up: it plays as far as the stand-in can tell.
    EXPECT_NE(audio()->playEffect("no_such_file.wav"), 0u);
    EXPECT_EQ(audio()->historyText(),
              (Lines{"playBackgroundMusic lumora_sfx_set3.m4a loop", "playBackgroundMusic", "playBackgroundMusic",
                     "playEffect loop", "preloadEffect", "playEffect no_such_file.wav -> 1"}));
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    // Out-of-range values go to the nearest end, 1.5 to 1 and -0.5 to 0, and the log shows the
    // clamped value, not the one passed in.
    audio()->setBackgroundMusicVolume(1.5f);
    audio()->setEffectsVolume(-0.5f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.0f);
    audio()->setEffectsVolume(0.5f);
    EXPECT_EQ(audio()->historyText(),
              (Lines{"setBackgroundMusicVolume 1", "setEffectsVolume 0", "setEffectsVolume 0.5"}));
}

TEST_F(AudioEngineTest, LogKeepsTheMostRecentCallsAndClears) {
    // Five calls more than the log holds give ids 1 to kHistoryLimit + 5. The oldest five entries
    // drop out, so the front is id 6 and the back is the newest.
    for (std::size_t i = 0; i < AudioEngine::kHistoryLimit + 5; ++i) audio()->playEffect("tap.wav");
    ASSERT_EQ(audio()->history().size(), AudioEngine::kHistoryLimit);
    EXPECT_EQ(audio()->history().front().effectId, 6u);
    EXPECT_EQ(audio()->history().back().effectId, AudioEngine::kHistoryLimit + 5);
    audio()->clearHistory();
    EXPECT_TRUE(audio()->history().empty());
}

}  // namespace
