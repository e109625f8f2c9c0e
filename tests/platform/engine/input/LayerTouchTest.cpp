/*
 * Checks when a Layer is registered with the TouchDispatcher, which callbacks it then gets, and in
 * what order several layers are served. TouchDriver sends taps through the engine, and TouchLayer
 * writes each callback to the fixture's log, so the expected lists show both delivery and order.
 * Registration needs touches switched on and the layer on the stage; either one alone is not
 * enough. The last test removes a layer from inside its own callback in both touch modes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// Overrides the single-touch and the set-of-touches callbacks alike, so the log shows which kind
// the layer's touch mode selected.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(Log* log, std::string name) {
        auto* layer = createAutoreleased<TouchLayer>();
        layer->log_ = log;
        layer->name_ = std::move(name);
        return layer;
    }
    ~TouchLayer() override {
        if (freed) *freed = true;
    }

    bool onTouchBegan(Touch*) override {
        log_->push_back(name_ + " began");
        // Claims the touch, so that its end is delivered to this layer too.
        return true;
    }
    void onTouchEnded(Touch*) override {
        log_->push_back(name_ + " ended");
        // May drop the last reference held by the scene, so nothing in this method touches the
        // layer afterwards.
        if (removeOnEnd) removeFromParent();
    }
    void onTouchesBegan(const std::vector<Touch*>& touches) override {
        log_->push_back(name_ + " touches began " + std::to_string(touches.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>&) override {
        log_->push_back(name_ + " touches ended");
        if (removeOnEnd) removeFromParent();
    }

    bool removeOnEnd = false;
    bool* freed = nullptr;

private:
    Log* log_ = nullptr;
    std::string name_;
};

// Registers in its own way, as a subclass of the engine's scroll view does.
class CustomRegistrationLayer : public Layer {
public:
    // Takes the place of the layer's usual registration, so the priority comes from this call and
    // not from the layer's own setting.
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -220, false);
    }
};

class LayerTouchTest : public testing_support::EngineFixture {
protected:
    static TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    Log log;
};

TEST_F(LayerTouchTest, LayerIsRegisteredOnlyWhileOnTheStageWithTouchesOn) {
    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches()->isRegistered(layer));
    scene->addChild(layer);
    EXPECT_TRUE(touches()->isRegistered(layer));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches()->isRegistered(layer));
    // The layer is already on the stage, so switching touches on registers it right away, without
    // entering again.
    layer->setTouchEnabled(true);
    EXPECT_TRUE(touches()->isRegistered(layer));
    layer->removeFromParent();
    EXPECT_FALSE(touches()->isRegistered(layer));
}

TEST_F(LayerTouchTest, AllAtOnceLayerGetsTheSetOfTouches) {
    Scene* scene = runScene();
    TouchLayer* layer = TouchLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    // No touch mode was set, so this also shows that layers receive touches as a set by default.
    // One tap arrives as a set of one.
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"layer touches began 1", "layer touches ended"}));
}

TEST_F(LayerTouchTest, OneByOneLayersFollowPriorityAndSwallowing) {
    Scene* scene = runScene();
    TouchLayer* below = TouchLayer::create(&log, "below");
    below->setTouchMode(Layer::TouchMode::OneByOne);
    below->setTouchEnabled(true);
    TouchLayer* box = TouchLayer::create(&log, "box");
    box->setTouchMode(Layer::TouchMode::OneByOne);
    // Lower numbers are served first, so the box comes before the layer below although both cover
    // the tapped point.
    box->setTouchPriority(-200);
    box->setTouchEnabled(true);
    scene->addChild(below);
    scene->addChild(box);
    TouchDriver::tap({100, 100});
    // Changed while the box is registered, and in force from the next tap: the box is still served
    // first, but the layer below now hears the touch too.
    box->setSwallowsTouches(false);
    TouchDriver::tap({100, 100});
    // Moves the box behind the other layer, which still swallows touches by default, so the third
    // tap never reaches the box.
    box->setTouchPriority(10);
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"box began", "box ended", "box began", "below began", "box ended", "below ended",
                        "below began", "below ended"}))
        << "swallowing box first; then sharing; then served after the swallowing layer below";
}

TEST_F(LayerTouchTest, OverriddenRegistrationIsUsedOnEnteringTheStage) {
    Scene* scene = runScene();
    auto* layer = createAutoreleased<CustomRegistrationLayer>();
    layer->setTouchEnabled(true);
    // Entering the stage is what calls registerWithTouchDispatcher; the priority of -220 read back
    // below can only come from the override.
    scene->addChild(layer);
    EXPECT_TRUE(touches()->isRegistered(layer));
    EXPECT_EQ(touches()->getPriority(layer), -220);
}

TEST_F(LayerTouchTest, LayerRemovedAndFreedByItsOwnEndIsNeverCalledAgain) {
    // Both modes are tried because each ends a touch through a different callback, and either one
    // may remove the layer.
    for (auto mode : {Layer::TouchMode::OneByOne, Layer::TouchMode::AllAtOnce}) {
        log.clear();
        bool freed = false;
        Scene* scene = runScene();
        TouchLayer* layer = TouchLayer::create(&log, "layer");
        layer->setTouchMode(mode);
        layer->setTouchEnabled(true);
        layer->removeOnEnd = true;
        layer->freed = &freed;
        scene->addChild(layer);
        step();  // the scene holds the only reference besides the dispatcher
        TouchDriver::tap({10, 10});
        // Removal happened inside the callback, yet the layer is gone by the time the tap returns,
        // with no further step needed.
        EXPECT_TRUE(freed);
        TouchDriver::tap({10, 10});
        // The two lines are the began and ended of the first tap; the second tap must add none.
        EXPECT_EQ(log.size(), 2u) << "nothing after the layer left";
    }
}

}  // namespace
