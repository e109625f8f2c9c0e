/*
 * These tests feed raw answer bodies to the reader and compare the containers it builds with their
 * text form. An answer ends in one of three ways: readable with a result, readable as a refusal
 * with only a message, or unreadable with neither. Game lists and click reports follow different
 * rules, so each has its own table. The installed-app test is passed in as a function, which lets
 * the tests decide what counts as installed and see which packages are asked about.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "crossgame/CrossGameAnswerReader.h"
#include "engine/base/Ref.h"
#include "server/ContainerText.h"

using server_testing::containerText;

namespace {

// The games as the server sends them, each paired below with the text expected after reading. The
// two differ on purpose: the unknown member "extra" is dropped, isInstall is added from the
// installed test, and the text form lists the keys in alphabetical order.
const std::string kGame1 =
    R"({"gameId":"G1","name":"One","description":"First","link":"https://x/1","icon":"https://x/1.png",)"
    R"("scheme":"one://","packageName":"com.one","isNew":1,"extra":true})";
const std::string kGame2 =
    R"({"gameId":"G2","name":"Two","description":"Second","link":"","icon":"https://x/2.png",)"
    R"("scheme":"","packageName":"com.two","isNew":0})";
const std::string kGame1Text =
    R"({description:"First",gameId:"G1",icon:"https://x/1.png",isInstall:1,isNew:1,link:"https://x/1",)"
    R"(name:"One",packageName:"com.one",scheme:"one://"})";
const std::string kGame2Text =
    R"({description:"Second",gameId:"G2",icon:"https://x/2.png",isInstall:0,isNew:0,link:"",name:"Two",)"
    R"(packageName:"com.two",scheme:""})";
const std::string kUiText = R"({"header":"H","footer":"F","btnPlay":"P","btnInstall":"I","enable":1})";
const std::string kUiTextText = R"({btnInstall:"I",btnPlay:"P",enable:1,footer:"F",header:"H"})";

// One row of either table. For an unreadable answer result and message are left empty, because
// there is no container to write out.
struct Case {
    const char* name;
    std::string body;
    bool readable;
    std::string result;   // containerText of the result ("null" for a refusal)
    std::string message;  // containerText of the message
};

class CrossGameAnswerReaderTest : public ::testing::Test {
protected:
    // Releases the autoreleased objects a test has left behind, so that they do not pile up from
    // one test to the next.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

TEST_F(CrossGameAnswerReaderTest, GameListAnswers) {
    // Status 1 gives a result and no message, even when the server sent one. Another status is a
    // refusal, readable only if it brings a message. A uiText or gameList of the wrong type is
    // left out and the rest is kept, but a uiText object or a game object with a missing or
    // mistyped member makes the whole answer unreadable.
    const std::vector<Case> cases = {
        {"everything", R"({"status":1,"message":"ok","uiText":)" + kUiText + R"(,"gameList":[)" + kGame1 + "," + kGame2 + "]}",
         true, "{gameList:[" + kGame1Text + "," + kGame2Text + "],status:1,uiText:" + kUiTextText + "}", "null"},
        {"no uiText, no gameList", R"({"status":1})", true, "{status:1}", "null"},
        {"uiText not an object", R"({"status":1,"uiText":"texts","gameList":[]})", true, "{gameList:[],status:1}", "null"},
        {"gameList not an array", R"({"status":1,"gameList":{"0":1}})", true, "{status:1}", "null"},
        {"elements that are not objects are skipped",
         R"({"status":1,"gameList":[7,"game",)" + kGame2 + R"(,null,[],)" + kGame1 + "]}", true,
         "{gameList:[" + kGame2Text + "," + kGame1Text + "],status:1}", "null"},
        {"refusal", R"({"status":0,"message":"Closed for today"})", true, "null", R"("Closed for today")"},
        {"refusal of another status", R"({"status":3,"message":"Bad"})", true, "null", R"("Bad")"},
        {"refusal without a message", R"({"status":0})", false, "", ""},
        {"status missing", R"({"gameList":[]})", false, "", ""},
        {"status as text", R"({"status":"1"})", false, "", ""},
        {"status beyond 32 bits", R"({"status":4294967297})", false, "", ""},
        {"uiText missing a text", R"({"status":1,"uiText":{"header":"H","footer":"F","btnPlay":"P","enable":1}})",
         false, "", ""},
        {"uiText enable as text", R"({"status":1,"uiText":{"header":"H","footer":"F","btnPlay":"P","btnInstall":"I","enable":"1"}})",
         false, "", ""},
        {"game missing its icon", R"({"status":1,"gameList":[{"gameId":"G","name":"","description":"","link":"",)"
                                  R"("scheme":"","packageName":"","isNew":0}]})", false, "", ""},
        {"game isNew as text", R"({"status":1,"gameList":[{"gameId":"G","name":"","description":"","link":"",)"
                               R"("icon":"","scheme":"","packageName":"","isNew":"1"}]})", false, "", ""},
        {"empty body", "", false, "", ""},
        {"not JSON", "<html>busy</html>", false, "", ""},
        {"array at the top", "[1]", false, "", ""},
        {"cut short", R"({"status":1,"gameList":[)", false, "", ""},
    };
    // Only the first game's package is installed, so kGame1 must read isInstall:1 and kGame2
    // isInstall:0, in whichever order the list gives them.
    const std::set<std::string> installed = {"com.one"};
    // The status 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits and so pass for
    // success; it has to be refused instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossGameAnswer answer = CrossGameAnswerReader::readGameList(
            c.body.data(), c.body.size(), [&](const std::string& name) { return installed.count(name) > 0; });
        EXPECT_EQ(answer.readable, c.readable);
        // An unreadable answer must hold neither container. The text comparison is skipped, since
        // a null container is written as "null" and would not match the empty strings in the
        // table.
        if (!answer.readable) {
            EXPECT_FALSE(answer.result);
            EXPECT_FALSE(answer.message);
            continue;
        }
        EXPECT_EQ(containerText(answer.result.get()), c.result);
        EXPECT_EQ(containerText(answer.message.get()), c.message);
    }
}

TEST_F(CrossGameAnswerReaderTest, InstalledTestIsAskedOncePerGameWithItsPackage) {
    std::string body = R"({"status":1,"gameList":[)" + kGame1 + "," + kGame2 + "]}";
    std::vector<std::string> asked;
    CrossGameAnswerReader::readGameList(body.data(), body.size(), [&](const std::string& name) {
        asked.push_back(name);
        return false;
    });
    // The exact list checks three things at once: no game is asked about twice, the order is that
    // of the list, and the argument is packageName rather than gameId or scheme.
    EXPECT_EQ(asked, (std::vector<std::string>{"com.one", "com.two"}));
}

TEST_F(CrossGameAnswerReaderTest, ClickAnswers) {
    // Unlike a game list, a click answer with another status still gives a result, so the caller
    // sees the refusal itself. The status is turned from a number into text, -7 into "-7", and the
    // message appears both inside the result and on its own. An empty message is accepted, a
    // missing one is not.
    const std::vector<Case> cases = {
        {"success", R"({"status":1,"message":"Thanks"})", true, R"({message:"Thanks",status:"1"})", R"("Thanks")"},
        {"refusal is handed on", R"({"status":0,"message":"No"})", true, R"({message:"No",status:"0"})", R"("No")"},
        {"negative status", R"({"status":-7,"message":""})", true, R"({message:"",status:"-7"})", R"("")"},
        {"message missing", R"({"status":1})", false, "", ""},
        {"message a number", R"({"status":1,"message":3})", false, "", ""},
        {"status as text", R"({"status":"1","message":""})", false, "", ""},
        {"empty body", "", false, "", ""},
        {"not JSON", "Thanks!", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossGameAnswer answer = CrossGameAnswerReader::readClick(c.body.data(), c.body.size());
        // Fatal, because the lines below read the containers of an answer that is taken to be
        // readable.
        ASSERT_EQ(answer.readable, c.readable);
        if (!c.readable) continue;
        EXPECT_EQ(containerText(answer.result.get()), c.result);
        EXPECT_EQ(containerText(answer.message.get()), c.message);
    }
}

TEST_F(CrossGameAnswerReaderTest, DeepNestingIsReadWithoutRecursion) {
    // A reader that called itself for each level would need 100000 nested frames here and could
    // overflow the stack. The nested value sits under an unknown member, so it must be parsed and
    // then left out of the result.
    std::string body = R"({"status":1,"deep":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // A null installed test is enough, because a body without a gameList has no game to ask about.
    CrossGameAnswer answer = CrossGameAnswerReader::readGameList(body.data(), body.size(), nullptr);
    ASSERT_TRUE(answer.readable);
    EXPECT_EQ(containerText(answer.result.get()), "{status:1}");
}

}  // namespace
