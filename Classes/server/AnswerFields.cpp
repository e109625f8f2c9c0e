/*
 * Looks a field up by its expected object type, so a value of another type reads like a missing
 * one.
 */
#include "server/AnswerFields.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

int AnswerFields::intValue(engine::Dictionary* answer, const char* key) {
    if (!answer || !key) return 0;
    if (auto* number = answer->objectForKeyAs<engine::Integer>(key)) return number->intValue();
    // AnswerReader stores countdown as text, so "90" is read as 90 here.
    if (auto* text = answer->objectForKeyAs<engine::String>(key)) return text->intValue();
    return 0;
}

const char* AnswerFields::textValue(engine::Dictionary* answer, const char* key) {
    if (!answer || !key) return "";
    // Numbers are not converted: a login's integer status reads as "".
    auto* text = answer->objectForKeyAs<engine::String>(key);
    return text ? text->getCString() : "";
}
