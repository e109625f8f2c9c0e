/*
 * Checks how back and menu keys travel from the director's KeypadDispatcher to its delegates, and
 * who keeps those delegates alive meanwhile. KeyHandler is a delegate added by hand, while
 * KeyLayer is registered by its own setKeypadEnabled and its place on the stage. Both write to the
 * fixture's log, whose order shows who heard which key, and KeyHandler also reports its
 * destruction through a flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Like the game's process-wide back-key handler: a node that is also a key-pad delegate.
class KeyHandler : public Node, public KeypadDelegate {
public:
    // The handler comes back autoreleased, so once the pool drains it lives only if something
    // else, such as the dispatcher, holds it.
    static KeyHandler* create(Log* log, std::string name) {
        auto* handler = new KeyHandler();
        handler->log_ = log;
        handler->name_ = std::move(name);
        handler->autorelease();
        return handler;
    }
    ~KeyHandler() override {
        if (freed) *freed = true;
    }
    void keyBackClicked() override {
        log_->push_back(name_ + " back");
        // Runs after the line is logged, and may remove this very handler from the dispatcher.
        if (whenBack) whenBack();
    }
    void keyMenuClicked() override { log_->push_back(name_ + " menu"); }

    std::function<void()> whenBack;
    // Points at a local of the test, so it must stay valid until the handler is destroyed.
    bool* freed = nullptr;

private:
    Log* log_ = nullptr;
    std::string name_;
};

class KeyLayer : public Layer {
public:
    static KeyLayer* create(Log* log) {
        auto* layer = createAutoreleased<KeyLayer>();
        layer->log_ = log;
        return layer;
    }
    void keyBackClicked() override { log_->push_back("layer back"); }

private:
    Log* log_ = nullptr;
};

class KeypadTest : public testing_support::EngineFixture {
protected:
    static KeypadDispatcher* keys() { return director()->getKeypadDispatcher(); }
    Log log;
};

TEST_F(KeypadTest, BackAndMenuKeysReachTheDelegate) {
    keys()->addDelegate(KeyHandler::create(&log, "handler"));
    injectBackKey();
    injectMenuKey();
    EXPECT_EQ(log, (Log{"handler back", "handler menu"}));
}

TEST_F(KeypadTest, DispatcherKeepsAnAutoreleasedDelegateAliveUntilRemoved) {
    bool freed = false;
    KeyHandler* handler = KeyHandler::create(&log, "handler");
    handler->freed = &freed;
    keys()->addDelegate(handler);
    keys()->addDelegate(handler);  // once only
    step(3);                       // the autorelease pool drains every pass
    EXPECT_FALSE(freed);
    EXPECT_EQ(keys()->delegateCount(), 1u);
    injectBackKey();
    EXPECT_EQ(log, (Log{"handler back"}));
    // The pool has let go during the steps, so the dispatcher's reference is the last one and
    // removal frees the handler immediately.
    keys()->removeDelegate(handler);
    EXPECT_TRUE(freed);
}

TEST_F(KeypadTest, DelegateRemovingItselfDuringTheKeyIsFreedAfterwardsAndOthersStillHear) {
    bool freed = false;
    KeyHandler* first = KeyHandler::create(&log, "first");
    first->freed = &freed;
    first->whenBack = [this, first] {
        keys()->removeDelegate(first);
        log.push_back("first still running");
    };
    keys()->addDelegate(first);
    keys()->addDelegate(KeyHandler::create(&log, "second"));
    // Drains the pool, leaving the dispatcher as the only owner. The handler then removes itself
    // in the middle of its own call and must live until that call has returned.
    step();
    EXPECT_TRUE(keys()->dispatchBackClicked());
    EXPECT_TRUE(freed);
    EXPECT_EQ(log, (Log{"first back", "first still running", "second back"}));
}

TEST_F(KeypadTest, WithNoDelegateTheKeyIsNotHeard) { EXPECT_FALSE(keys()->dispatchBackClicked()); }

TEST_F(KeypadTest, LayerHearsKeysOnlyWhileOnTheStageWithKeysOn) {
    Scene* scene = runScene();
    KeyLayer* layer = KeyLayer::create(&log);
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(keys()->hasDelegate(layer)) << "not on the stage yet";
    scene->addChild(layer);
    injectBackKey();
    layer->setKeypadEnabled(false);
    injectBackKey();
    // Turned on again so that leaving the stage, and not the switch, is what ends the registration
    // this time. Only the first of the three keys is heard.
    layer->setKeypadEnabled(true);
    layer->removeFromParent();
    injectBackKey();
    EXPECT_EQ(log, (Log{"layer back"}));
    EXPECT_EQ(keys()->delegateCount(), 0u);
}

TEST_F(KeypadTest, DirectorResetReleasesTheDelegates) {
    bool freed = false;
    KeyHandler* handler = KeyHandler::create(&log, "handler");
    handler->freed = &freed;
    keys()->addDelegate(handler);
    // No step comes in between, so reset has to give up the pool's reference as well as the
    // dispatcher's for the handler to be freed here.
    director()->reset();
    EXPECT_TRUE(freed);
    EXPECT_EQ(keys()->delegateCount(), 0u);
}

}  // namespace
