/*
 * Connects the Java host's renderer class to the engine through JNI. Frame steps go to the
 * director, touches and the back key to the input functions, and pause and resume to the
 * application object. Two further calls serve inspection, one returning the running scene as text
 * and one writing it to a PNG file, and the last sets the assets path. Apart from converting
 * arguments and checking them, the functions leave the work to the engine.
 */
#include "engine/jni/HostEntryPoints.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/jni/JniStrings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "storage/HostAssets.h"

namespace {

// A pass must stay a function of a sane dt: a host bug must not poison every timer.
float saneStep(float dt) { return std::isfinite(dt) && dt > 0 ? dt : 0; }

// The host may send pause or resume before the application object exists. The event is then logged
// and dropped, and callers must check for null.
engine::Application* application(const char* event) {
    engine::Application* app = engine::Application::getInstance();
    if (!app) engine::log("Host: %s before the application exists; ignored", event);
    return app;
}

}  // namespace

extern "C" {

// JNI finds these functions by name, so package, class and method must match the Java side
// exactly; renaming one side alone makes the call fail at run time.
JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeRender(JNIEnv*, jclass, jfloat dt) {
    // A NaN, infinite or negative step becomes 0, so the frame still runs.
    engine::Director::getInstance()->mainLoop(saneStep(dt));
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                   jfloat y) {
    engine::injectTouchBegan(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeTouchesMoved(JNIEnv*, jclass, jint id, jfloat x,
                                                                                   jfloat y) {
    engine::injectTouchMoved(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                 jfloat y) {
    engine::injectTouchEnded(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y) {
    engine::injectTouchCancelled(id, x, y);
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeKeyBack(JNIEnv*, jclass) {
    engine::injectBackKey();
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (engine::Application* app = application("pause")) app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (engine::Application* app = application("resume")) app->applicationWillEnterForeground();
}

JNIEXPORT jstring JNICALL Java_org_gameengine_host_EngineRenderer_nativeDumpScene(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no scene running, an empty string is converted instead.
    return engine::toJavaString(env, scene ? scene->dump() : std::string());
}

JNIEXPORT jboolean JNICALL Java_org_gameengine_host_EngineRenderer_nativeSnapshot(JNIEnv* env, jclass,
                                                                                  jstring path) {
    bool wasNull = false;
    const std::string file = engine::toStdString(env, path, &wasNull);
    if (wasNull || file.empty()) {
        engine::log("Host: a snapshot needs a file name");
        return JNI_FALSE;
    }
    // JNI_TRUE means that writePng() reported success; a null or empty path has already been
    // turned away above.
    return engine::SceneRenderer::renderRunningScene().writePng(file) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeSetAssetsPath(JNIEnv* env, jclass,
                                                                                    jstring path) {
    engine::setHostAssetsPath(engine::toStdString(env, path));
}

}  // extern "C"
