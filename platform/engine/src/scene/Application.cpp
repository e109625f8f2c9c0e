/*
 * Makes the most recently constructed application reachable globally and launches each one at most
 * once, with later run() calls returning false.
 */
#include "engine/scene/Application.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
}

Application::Application() { gInstance = this; }

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

bool Application::run() {
    if (launched_) return false;
    launched_ = true;
    return applicationDidFinishLaunching();
}

}  // namespace engine
