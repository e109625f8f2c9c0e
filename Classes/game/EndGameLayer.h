#pragma once

#include <string>

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseStatusLayer.h"
#include "core/ScreenLayers.h"
#include "core/StoredKeys.h"
#include "game/EndGameRewards.h"

namespace engine {
class Dictionary;
class Label;
class Ref;
}  // namespace engine

class LMLoadingIndicator;

// The screen after every finished game, in the status frame: it turns the score into
// experience, coins and at most one level (with its gem reward), reports and shares what
// was used and reached, clears the item flags and uploads the new totals with the score.
// Only the server's acceptance applies them to the profile; then the three results count
// up and, after a level-up, the level-up board is pushed over the screen. NEXT leads back
// to the friends' ranking. An upload that got no answer is sent again when its box is
// closed, a few times at most; a refusal is final.
class EndGameLayer : public BaseStatusLayer, public BaseAlertLayerDelegate {
public:
    static constexpr int kScreenKind = 3;
    static constexpr int kIndicatorTag = 0;
    static constexpr int kScoreLabelTag = 2;
    static constexpr int kExpLabelTag = 3;
    static constexpr int kCoinLabelTag = 4;
    static constexpr int kFailureBoxTag = 1;
    static constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;
    static constexpr float kCountUpInterval = 0.02f;
    static constexpr float kLevelUpDelay = 1.0f;
    static constexpr int kMaxUploadResends = 3;
    static constexpr const char* kGamePlayedOnceKey = StoredKeys::kGamePlayedOnce;

    static EndGameLayer* create(bool animate, int score);
    using BaseStatusLayer::init;
    virtual bool init(bool animate, int score);

    void nextDidClicked(engine::Ref* sender) override;
    void backDidClicked(engine::Ref* sender) override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void jsonManagerDidParseUploadScoreWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;

    void setExp(int score);
    void setCredit(int score);
    void setLv();
    void uploadScoreWithInfo(const char* userId, const char* score, const char* exp, const char* level,
                             const char* gem, const char* gold, const char* heart);
    void onLevelUp();
    void showingScoreAnimation(float dt);
    void showingExpAnimation(float dt);
    void showingCreditAnimation(float dt);

    // A result label's text: the score plain, the experience and coin gains with a "+" while
    // they count and with the total's own sign once finished; grouped by thousands.
    static std::string resultText(long value, bool withSign, bool finished);

    int getScore() const { return score_; }
    int getLevel() const { return level_; }
    long getExperience() const { return experience_; }
    int getExperienceGain() const { return experienceGain_; }
    int getCoinGain() const { return coinGain_; }
    int getGemReward() const { return gemReward_; }
    bool isLevelledUp() const { return levelledUp_; }

private:
    struct Upload {
        std::string userId, score, exp, level, gem, gold, heart;
    };

    void playMenuMusic();
    void reportItemsUsed();
    void shareUsedItem(int cgdId);
    void share(const char* action, const char* path, const std::string& link);
    void buildResultsPanel();
    void addMascots();
    void sendUpload();
    void applyUpload();
    void startCountUps();
    engine::Label* resultLabel(int tag) const;
    LMLoadingIndicator* busyIndicator() const;
    void stepCountUp(EndGameRewards::CountUp& countUp, int tag, bool signedTotal, void (EndGameLayer::*timer)(float));
    static std::string linkWith(const char* path, const std::string& query);

    int score_ = 0;
    int level_ = 0;
    int hearts_ = 0;
    long experience_ = 0;
    int gemReward_ = 0;
    int experienceGain_ = 0;
    int coinGain_ = 0;
    bool levelledUp_ = false;
    EndGameRewards::CountUp scoreCountUp_;
    EndGameRewards::CountUp expCountUp_;
    EndGameRewards::CountUp coinCountUp_;
    Upload upload_;
    JSONManager* uploadRequest_ = nullptr;  // held by the pending transfers
    int uploadResendsLeft_ = kMaxUploadResends;
    bool resendOnBoxClose_ = false;
};
