#include <gtest/gtest.h>

#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "core/LoginAnswerRule.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LoginAnswerRuleTest : public testing_support::EngineFixture {};

// Only a "popup" of exactly 1 allows the update prompt; any other number, or none, does not.
TEST_F(LoginAnswerRuleTest, OnlyAPopupOfOneAllowsTheUpdatePrompt) {
    struct Case {
        const char* name;
        bool present;
        int popup;
        bool allowed;
    };
    const Case cases[] = {
        {"one", true, 1, true},          {"zero", true, 0, false},    {"two", true, 2, false},
        {"minus one", true, -1, false},  {"missing", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary* answer = Dictionary::create();
        answer->setObject(String::create("2.00"), "version");
        if (c.present) answer->setObject(Integer::create(c.popup), "popup");
        EXPECT_EQ(LoginAnswerRule::readVersionAndPopup(answer), c.allowed);
        EXPECT_STREQ(UserInfo::sharedInfo()->getLatestAppVersion(), "2.00");
    }
}

}  // namespace
