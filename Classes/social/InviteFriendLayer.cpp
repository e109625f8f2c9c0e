#include "social/InviteFriendLayer.h"

#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"

using namespace engine;

InviteFriendLayer* InviteFriendLayer::create(bool animateIn, bool animateCoinBar,
                                             InviteFriendLayerPushFromLayer pushFrom) {
    return createAutoreleased<InviteFriendLayer>(animateIn, animateCoinBar, pushFrom);
}

InviteFriendLayer::InviteFriendLayer()
    : FriendPickListLayer(Design{kTagIndicator, kTagNoConnectionBox, "INVITE", 27, -1}) {}

bool InviteFriendLayer::init(bool animateIn, bool animateCoinBar, InviteFriendLayerPushFromLayer pushFrom) {
    if (!BaseStatusLayer::init(animateIn, animateCoinBar)) return false;
    // Stored for backDidClicked, which has no other way to know which ranking to reopen.
    pushFrom_ = pushFrom;
    setUpList(kScreenKind);
    // Every visit shows a list fetched for it.
    UserInfo::sharedInfo()->destroyInviteFriendListArray();
    fetchList();
    return true;
}

void InviteFriendLayer::onEnter() { BaseStatusLayer::onEnter(); }
void InviteFriendLayer::onExit() { BaseStatusLayer::onExit(); }

Array* InviteFriendLayer::cachedList() const { return UserInfo::sharedInfo()->getInviteFriendListArray(); }

void InviteFriendLayer::fetchList() { getInviteFriendListWithInfo(UserInfo::sharedInfo()->getUserID()); }

void InviteFriendLayer::getInviteFriendListWithInfo(const char* userId) {
    startIndicator();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->getInviteFriendListWithInfo(userId);
}

void InviteFriendLayer::jsonManagerDidParseGetInviteFriendListWithArray(Array* records, JSONManager*,
                                                                        String* message) {
    takeListAnswer(records, message, &UserInfo::initInviteFriendListArray);
}

void InviteFriendLayer::onInviteFriendClick(Ref* sender) {
    if (auto* button = dynamic_cast<Node*>(sender)) LumoraAnimation::pombleAnimationWithObject(button);
    // The press animation has already started by now, so a button without a record still moves but
    // posts nothing.
    Dictionary* record = recordOf(sender);
    if (!record) return;
    ShareManager::sharedInstance()->postToFacebookFriendWallWithID(AnswerFields::textValue(record, "fbid"));
    // Until the Java side reports how the post went.
    startIndicator();
    disableAllButtons();
}

// Undoes the blocking done by the press. The success and failure handlers call it before they open
// their box, so that it cannot re-enable buttons the box has just disabled; a cancelled post shows
// no box.
void InviteFriendLayer::postDidFinish() {
    enableAllButtons();
    stopIndicator();
}

void InviteFriendLayer::facebookInviteFriendDidSuccess() {
    postDidFinish();
    showMessageBox(getStringWithKey("ALERT_NOTICE"), getStringWithKey("INVITE_SENT_SUCCESS"), nullptr);
}

void InviteFriendLayer::facebookInviteFriendDidFail() {
    postDidFinish();
    showMessageBox(getStringWithKey("ALERT_CONNECTION"), getStringWithKey("ALERT_SERVER_ERROR"), nullptr);
}

void InviteFriendLayer::facebookInviteFriendDidCancel() { postDidFinish(); }

void InviteFriendLayer::backDidClicked(Ref* sender) {
    BaseStatusLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveInvitationList(pushFrom_);
}
