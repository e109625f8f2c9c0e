/*
 * Runs a small test app: launch builds a scene of one layer with three children, then calls two
 * Java methods, and a return to the foreground asks Java for prices. What happened last is kept as
 * text in the status node, where a scene dump can show it. The director must already have its view
 * at launch, because the first step sets that view's design resolution.
 */
#include "TestGameApplication.h"

#include "engine/base/Log.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "storage/HostAssets.h"

namespace {

// Tags identify the layer's children and are separate from the draw order passed beside them: the
// background has order 0 and tag 1.
constexpr int kBackgroundTag = 1;
constexpr int kMarkerTag = 2;
constexpr int kStatusTag = 3;

// Like the game at launch: tells the Java side about the weekly reminder and the install.
void callJavaAtLaunch() {
    // A method that isn't found is skipped, so the launch goes on without it. An exception is
    // cleared right after each call, before any further JNI work.
    if (auto reminder = engine::JniSupport::findStaticMethod("com/qv/AndroidBridge/AndroidBridge",
                                                             "setLocalPushWithWeeklyCountDownMinute", "(II)V")) {
        reminder.env()->CallStaticVoidMethod(reminder.classRef(), reminder.methodId(), 0, 2);
        engine::JniSupport::clearPendingException(reminder.env(), "setLocalPushWithWeeklyCountDownMinute");
    }
    if (auto install =
            engine::JniSupport::findStaticMethod("com/qv/AndroidBridge/AndroidBridge", "publishInstall", "()V")) {
        install.env()->CallStaticVoidMethod(install.classRef(), install.methodId());
        engine::JniSupport::clearPendingException(install.env(), "publishInstall");
    }
}

// Like a shop: asks the store for its prices, which come back later by callback.
void askForPrices() {
    auto productInfo = engine::JniSupport::findStaticMethod("com/qv/AndroidBridge/AndroidBridge",
                                                            "getProductInfoWithProductIDs", "([Ljava/lang/String;)V");
    if (!productInfo) return;
    jobjectArray ids = engine::toJavaStringArray(productInfo.env(), {"gem_pack_01", "gem_pack_02"});
    productInfo.env()->CallStaticVoidMethod(productInfo.classRef(), productInfo.methodId(), ids);
    engine::JniSupport::clearPendingException(productInfo.env(), "getProductInfoWithProductIDs");
    // The array is a local reference, and deleting it here keeps it from piling up over repeated
    // calls on a thread that stays attached.
    if (ids) productInfo.env()->DeleteLocalRef(ids);
}

}  // namespace

TestGameApplication* TestGameApplication::instance() {
    // The cast is unchecked, so it holds only while the process's application is a
    // TestGameApplication. A null stays null, and the native callbacks test for it.
    return static_cast<TestGameApplication*>(engine::Application::getInstance());
}

bool TestGameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->getView()->setDesignResolutionSize(640, 960);

    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(engine::LayerColor::create(engine::Color4B(20, 40, 80, 255)), 0, kBackgroundTag);
    engine::Node* marker = engine::Node::create();
    marker->setPosition(320, 480);
    layer->addChild(marker, 1, kMarkerTag);
    // The member keeps the node at hand after launch, so later lifecycle and platform callbacks
    // can change its text.
    status_ = StatusNode::create();
    status_->setAssetsPath(engine::getHostAssetsPath());
    layer->addChild(status_.get(), 2, kStatusTag);
    scene->addChild(layer);
    director->runWithScene(scene);

    // Comes after status_ is set; any earlier and showStatus would drop the text without a word.
    showStatus("launched");
    callJavaAtLaunch();
    engine::log("test game: launched in a %gx%g frame", director->getView()->getFrameSize().width,
                director->getView()->getFrameSize().height);
    return true;
}

void TestGameApplication::applicationDidEnterBackground() {
    showStatus("background");
    engine::Director::getInstance()->stopAnimation();
}

void TestGameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    showStatus("foreground");
    // The answer comes after this returns; getPurchaseListSuccessWithInfo then replaces
    // "foreground" with "prices " and the list.
    askForPrices();
}

void TestGameApplication::showStatus(const std::string& status) {
    if (status_) status_->setStatus(status);
}
