#include "social/AskFriendHeartLayer.h"

#include <string>

#include "core/Localization.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/input/MenuItem.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "social/MessageRules.h"

using namespace engine;

namespace {

const Color3B kAskedTint(150, 150, 150);

}  // namespace

AskFriendHeartLayer* AskFriendHeartLayer::create(bool animateIn, bool animateCoinBar) {
    return createAutoreleased<AskFriendHeartLayer>(animateIn, animateCoinBar);
}

// The picture tag lets the answer handler find the button's picture again. It equals the
// indicator's tag without a clash, because the two are looked up under different parents.
AskFriendHeartLayer::AskFriendHeartLayer()
    : FriendPickListLayer(Design{kTagIndicator, kTagNoConnectionBox, "ASK", 17, kTagButtonPicture}) {}

bool AskFriendHeartLayer::init(bool animateIn, bool animateCoinBar) {
    if (!BaseStatusLayer::init(animateIn, animateCoinBar)) return false;
    setUpList(kScreenKind);
    // Only a null list triggers a fetch. A cached list with no entries counts as an answer and is
    // shown empty.
    if (cachedList()) {
        updateTable();
    } else {
        fetchList();
    }
    return true;
}

Array* AskFriendHeartLayer::cachedList() const { return UserInfo::sharedInfo()->getAskFriendListArray(); }

void AskFriendHeartLayer::fetchList() { getRequestHeartListWithInfo(UserInfo::sharedInfo()->getUserID()); }

void AskFriendHeartLayer::getRequestHeartListWithInfo(const char* userId) {
    startIndicator();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->getRequestHeartListWithInfo(userId);
}

void AskFriendHeartLayer::jsonManagerDidParseGetRequestHeartListWithArray(Array* records, JSONManager*,
                                                                          String* message) {
    takeListAnswer(records, message, &UserInfo::initAskFriendListArray);
}

void AskFriendHeartLayer::requestHeartWithInfo(const char* userId, const char* receiverId) {
    startIndicator();
    disableAllButtons();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->requestHeartWithInfo(userId, receiverId);
}

void AskFriendHeartLayer::onAddHeartClick(Ref* sender) {
    Dictionary* record = recordOf(sender);
    if (!record) return;
    // The answer names no button, so the pressed one is remembered before the request goes out.
    pressedButton_ = dynamic_cast<MenuItem*>(sender);
    if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) {
        const std::string link = MessageRules::receiveLifeLink(JSONManager::getBaseURL(), getRequestLanguage(),
                                                               AnswerFields::textValue(record, "name"));
        ShareManager::sharedInstance()->shareFacebookWithDict(MessageRules::lifePost(link, "request"));
    }
    const std::string receiverId = AnswerFields::textValue(record, "id");
    requestHeartWithInfo(UserInfo::sharedInfo()->getUserID(), receiverId.c_str());
}

void AskFriendHeartLayer::jsonManagerDidParseRequestHeartWithDict(Dictionary* answer, JSONManager*) {
    // The buttons come back on before the status is checked, because showMessageBox() turns them
    // off again for a refusal. In the reverse order the screen would be live beneath the box.
    enableAllButtons();
    stopIndicator();
    const std::string status = AnswerFields::textValue(answer, "status");
    if (status != "1") {
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), AnswerFields::textValue(answer, "message"),
                       status.c_str());
        return;
    }
    // Null when the list was removed or rebuilt while the request was under way; the ask still
    // counts, but there is nothing to grey out.
    if (!pressedButton_) return;
    pressedButton_->setEnabled(false);
    if (Node* picture = pressedButton_->getChildByTag(kTagButtonPicture)) picture->setColor(kAskedTint);
}

void AskFriendHeartLayer::backDidClicked(Ref* sender) {
    BaseStatusLayer::backDidClicked(sender);
    ScreenNavigator::shared().openHeartShop(kBuyHeartPushFromGetFriendLayer);
}
