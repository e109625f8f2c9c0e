// The library's entry points from the Java side: the load hook and the renderer's first
// call, which makes the application.
#include <jni.h>

#include "app/GameApplication.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/jni/HostEntryPoints.h"
#include "engine/jni/JniSupport.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniSupport::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Called each time the drawing surface is made. Only the first call starts the app: once
// the director has the view, a recreated surface changes nothing here.
JNIEXPORT void JNICALL Java_org_gameengine_host_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    if (engine::Director::getInstance()->getView()) return;
    engine::View::getShared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    (new GameApplication())->run();
}

}  // extern "C"
