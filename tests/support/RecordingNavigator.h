#pragma once

#include <string>
#include <vector>

#include "core/ScreenNavigator.h"
#include "engine/scene/Node.h"

namespace testing_support {

// A screen door that builds nothing and records each request as text ("openGemShop 3",
// "leaveMessageBox 4", "openFriendRanking 1 0 cut"), installed for its lifetime.
class RecordingNavigator final : public ScreenNavigator {
public:
    RecordingNavigator() : previous_(ScreenNavigator::install(this)) {}
    ~RecordingNavigator() override { ScreenNavigator::install(previous_); }
    RecordingNavigator(const RecordingNavigator&) = delete;
    RecordingNavigator& operator=(const RecordingNavigator&) = delete;

    const std::vector<std::string>& calls() const { return calls_; }
    std::string last() const { return calls_.empty() ? "" : calls_.back(); }
    void clear() { calls_.clear(); }

    void openLanding() override { record("openLanding"); }
    void openSettings(SettingPushFromLayer from) override { record("openSettings", from); }
    void leaveSettings(SettingPushFromLayer from) override { record("leaveSettings", from); }
    void openFriendRanking(bool animateIn, bool animateCoinBar, Entrance entrance) override {
        record("openFriendRanking", animateIn, animateCoinBar, entrance);
    }
    void openWorldRanking(bool animateIn, bool animateCoinBar, Entrance entrance) override {
        record("openWorldRanking", animateIn, animateCoinBar, entrance);
    }
    void openFriendDetail(const char* name, const char* levelText, const char* highScoreText,
                          FriendDetailLayerPushFromLayer from) override {
        calls_.push_back(std::string("openFriendDetail ") + text(name) + " " + text(levelText) + " " +
                         text(highScoreText) + " " + std::to_string(from));
    }
    void leaveFriendDetail(FriendDetailLayerPushFromLayer from) override { record("leaveFriendDetail", from); }
    void openInvitationList(InviteFriendLayerPushFromLayer from) override { record("openInvitationList", from); }
    void leaveInvitationList(InviteFriendLayerPushFromLayer from) override { record("leaveInvitationList", from); }
    void openMessageBox(MessageBoxLayerPushFromLayer from) override { record("openMessageBox", from); }
    void leaveMessageBox(MessageBoxLayerPushFromLayer from) override { record("leaveMessageBox", from); }
    void openHeartRequestList() override { record("openHeartRequestList"); }
    void openItemSelection(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from,
                           Entrance entrance) override {
        record("openItemSelection", animateIn, animateCoinBar, entrance);
        calls_.back() += " " + std::to_string(from);
    }
    void leaveItemSelection(BuyItemLayerPushFromLayer from) override { record("leaveItemSelection", from); }
    void openGemShop(PushFromLayer from) override { record("openGemShop", from); }
    void openCoinShop(PushFromLayer from) override { record("openCoinShop", from); }
    void openHeartShop(BuyHeartLayerPushFromLayer from) override { record("openHeartShop", from); }
    void pushGemShopOverGame() override { record("pushGemShopOverGame"); }
    void leaveShop(PushFromLayer from) override { record("leaveShop", from); }
    void leaveHeartShop(BuyHeartLayerPushFromLayer from) override { record("leaveHeartShop", from); }
    void startGame() override { record("startGame"); }
    engine::Node* makeHowToPlayPanel() override {
        record("makeHowToPlayPanel");
        return engine::Node::create();
    }
    void showMoreGamesPanel(engine::Layer*) override { record("showMoreGamesPanel"); }

private:
    static const char* text(const char* value) { return value ? value : "(null)"; }
    void record(const char* name) { calls_.emplace_back(name); }
    void record(const char* name, int value) { calls_.push_back(std::string(name) + " " + std::to_string(value)); }
    void record(const char* name, bool animateIn, bool animateCoinBar, Entrance entrance) {
        calls_.push_back(std::string(name) + " " + (animateIn ? "1" : "0") + " " + (animateCoinBar ? "1" : "0") + " " +
                         (entrance == Entrance::Fade ? "fade" : "cut"));
    }

    ScreenNavigator* previous_;
    std::vector<std::string> calls_;
};

}  // namespace testing_support
