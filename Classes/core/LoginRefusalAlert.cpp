#include "core/LoginRefusalAlert.h"

#include "core/BaseAlertLayer.h"
#include "core/Localization.h"
#include "engine/base/String.h"
#include "server/AnswerFields.h"

BaseAlertLayer* LoginRefusalAlert::create(engine::Dictionary* answer, engine::String* message) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return nullptr;
    box->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    box->setContentText(message ? message->getCString() : "");
    box->setErrorCode(engine::String::createWithFormat("%d", AnswerFields::intValue(answer, "status"))->getCString());
    return box;
}
