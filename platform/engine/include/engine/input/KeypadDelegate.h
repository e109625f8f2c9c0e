#pragma once

namespace engine {

// Receives the device's hardware keys through the key-pad dispatcher.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
