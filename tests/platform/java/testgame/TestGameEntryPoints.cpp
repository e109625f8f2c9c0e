// The natives the game itself would define: the load hook, the renderer's nativeInit and
// two of the platform callbacks, enough to prove both directions of the bridge.
#include <string>
#include <vector>

#include "TestGameApplication.h"
#include "com_qv_AndroidBridge_AndroidBridge.h"
#include "engine/jni/HostEntryPoints.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {

// Tells the Java call log what arrived, so a test in Java or C++ can see it.
void recordInJava(JNIEnv* env, const std::string& line) {
    // Without the CallLog class or its method the line is dropped and the callback carries on, so
    // the status node still gets its text.
    auto record = engine::JniSupport::findStaticMethod("org/gameengine/standin/CallLog", "recordText",
                                                       "(Ljava/lang/String;)V");
    if (!record) return;
    jstring text = engine::toJavaString(env, line);
    env->CallStaticVoidMethod(record.classRef(), record.methodId(), text);
    engine::JniSupport::clearPendingException(env, "CallLog.recordText");
    if (text) env->DeleteLocalRef(text);
}

// Joins with commas and no escaping: "¥120", "" and "¥360" give "¥120,,¥360". An empty list and a
// list of one empty text both give an empty result.
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + texts[i];
    return out;
}

}  // namespace

extern "C" {

// The VM calls this while it loads the library, before any of the natives below can run, so
// look-ups made from them already have a VM to use. The returned number is the JNI version the
// library needs; the VM refuses to load it if it doesn't support that version.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniSupport::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    engine::Director* director = engine::Director::getInstance();
    // A repeated call ends here: the first view keeps its size, the new width and height are
    // ignored, and no second application is made.
    if (director->getView()) return;
    engine::View* view = engine::View::create();
    // The view gets its size and goes to the director before the application runs, because
    // applicationDidFinishLaunching uses the director's view without a check and logs its frame
    // size.
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    director->setView(view);
    (new TestGameApplication())->run();
}

// The VM finds this function by its name, built from the Java package, class and method, so
// renaming either side breaks the link.
JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_loginSuccessWithInfo(JNIEnv* env, jclass,
                                                                                  jstring token, jstring username,
                                                                                  jstring userid,
                                                                                  jstring expirydate) {
    // Only the token tells null from empty: a null one is recorded as null, an empty one as
    // nothing. The other three read as empty when null, so a null token with name "u", id "7" and
    // no date gives "native loginSuccessWithInfo(null, u, 7, )".
    bool tokenWasNull = false;
    std::string tokenText = engine::toStdString(env, token, &tokenWasNull);
    std::string name = engine::toStdString(env, username);
    recordInJava(env, "native loginSuccessWithInfo(" + (tokenWasNull ? std::string("null") : tokenText) + ", " +
                          name + ", " + engine::toStdString(env, userid) + ", " +
                          engine::toStdString(env, expirydate) + ")");
    // The call is recorded even when there is no application yet; only the status text is skipped
    // then.
    if (TestGameApplication* app = TestGameApplication::instance()) app->showStatus("login " + name);
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_getPurchaseListSuccessWithInfo(JNIEnv* env, jclass,
                                                                                            jobjectArray prices) {
    // The record tells a null array from an empty one, "(null)" against "()", but the status reads
    // "prices " with nothing after it for both.
    bool wasNull = false;
    std::vector<std::string> texts = engine::toStringVector(env, prices, &wasNull);
    recordInJava(env, "native getPurchaseListSuccessWithInfo(" + (wasNull ? std::string("null") : joined(texts)) +
                          ")");
    if (TestGameApplication* app = TestGameApplication::instance()) app->showStatus("prices " + joined(texts));
}

// The store's three reports carry nothing: each is recorded and shown by its name.
JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidSuccess(JNIEnv* env, jclass) {
    // Recorded in Java first, so the call log has the report whether or not an application exists
    // to show it.
    recordInJava(env, "native inAppPurchaseDidSuccess()");
    if (TestGameApplication* app = TestGameApplication::instance()) app->showStatus("purchase success");
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidFail(JNIEnv* env, jclass) {
    recordInJava(env, "native inAppPurchaseDidFail()");
    if (TestGameApplication* app = TestGameApplication::instance()) app->showStatus("purchase fail");
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_androidInAppBillingFailedSetup(JNIEnv* env, jclass) {
    recordInJava(env, "native androidInAppBillingFailedSetup()");
    // The status text is worded by hand, so a check on the scene dump has to look for "billing
    // set-up failed", while the call log holds the native's name.
    if (TestGameApplication* app = TestGameApplication::instance()) app->showStatus("billing set-up failed");
}

}  // extern "C"
