#include "core/ScreenScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scene/TransitionProgressVertical.h"

namespace {

engine::Scene* through(ScreenScene::Transition transition, engine::Scene* scene) {
    switch (transition.kind) {
        case ScreenScene::Transition::Kind::Fade:
            return engine::TransitionFade::create(transition.seconds, scene);
        case ScreenScene::Transition::Kind::ProgressVertical:
            return engine::TransitionProgressVertical::create(transition.seconds, scene);
        case ScreenScene::Transition::Kind::None:
            break;
    }
    return scene;
}

bool reportMissing(const char* what) {
    engine::log("ScreenScene: no screen to %s; the running scene stays", what);
    return false;
}

}  // namespace

engine::Scene* ScreenScene::holding(engine::Node* screen) {
    if (!screen) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

bool ScreenScene::replace(engine::Node* screen, Transition transition) {
    if (!screen) return reportMissing("replace the running scene with");
    return replaceScene(holding(screen), transition);
}

bool ScreenScene::push(engine::Node* screen, Transition transition) {
    if (!screen) return reportMissing("push");
    engine::Director::getInstance()->pushScene(through(transition, holding(screen)));
    return true;
}

bool ScreenScene::replaceScene(engine::Scene* scene, Transition transition) {
    if (!scene) return reportMissing("replace the running scene with");
    engine::Director::getInstance()->replaceScene(through(transition, scene));
    return true;
}

void ScreenScene::run(engine::Node* screen) {
    engine::Scene* scene = holding(screen);
    if (!scene) {
        engine::log("ScreenScene: no first screen; an empty scene runs");
        scene = engine::Scene::create();
    }
    engine::Director::getInstance()->runWithScene(scene);
}

engine::Node* ScreenScene::currentScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}
