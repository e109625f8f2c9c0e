#pragma once

namespace engine {

// The app's hooks into the engine. Constructing the (single) subclass registers it;
// run() calls the launch hook once.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Returns the launch hook's answer; a second call does nothing and returns false.
    bool run();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    bool launched_ = false;
};

}  // namespace engine
