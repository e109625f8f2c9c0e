#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// Every screen is the only child of its scene: the one place that makes such a scene and
// hands it to the director. A screen that could not be built changes nothing: the running
// scene stays, with one log line, so the player keeps a screen with buttons.
class ScreenScene {
public:
    struct Transition {
        enum class Kind { None, Fade, ProgressVertical };
        Kind kind = Kind::None;
        float seconds = 0;

        static Transition none() { return {}; }
        static Transition fade(float seconds) { return {Kind::Fade, seconds}; }
        static Transition progressVertical(float seconds) { return {Kind::ProgressVertical, seconds}; }
    };

    // A new scene, autoreleased, whose only child is `screen`; null for a null screen.
    static engine::Scene* holding(engine::Node* screen);
    // Replaces the running scene / pushes over it; false for a null screen, which leaves
    // the running scene as it is.
    static bool replace(engine::Node* screen, Transition transition = Transition::none());
    static bool push(engine::Node* screen, Transition transition = Transition::none());
    // A scene already made (the game's, the direct start's); false for null.
    static bool replaceScene(engine::Scene* scene, Transition transition = Transition::none());
    // The first scene of the process: an empty one for a null screen, since the loop needs one.
    static void run(engine::Node* screen);
    // The current screen: the running scene's first child, or null.
    static engine::Node* currentScreen();

private:
    ScreenScene() = default;
};
