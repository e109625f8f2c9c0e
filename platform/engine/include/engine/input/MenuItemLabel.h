#pragma once

#include "engine/input/MenuItem.h"

namespace engine {

// A menu item shown by one node, usually a text label. The item takes the label's size;
// while disabled the label shows the disabled colour, and its own colour comes back after.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    template <class T>
    static MenuItemLabel* create(Node* label, T* target, void (T::*handler)(Ref*)) {
        return create(label, bindMenuHandler(target, handler));
    }

    // Refuses a missing label.
    bool initWithLabel(Node* label, Callback callback);

    Node* getLabel() const { return label_; }
    // Replaces the label and takes its size; call it again after the label's size changed.
    void setLabel(Node* label);
    const Color3B& getDisabledColor() const { return disabledColor_; }
    void setDisabledColor(const Color3B& color);

    void setEnabled(bool enabled) override;

private:
    Node* label_ = nullptr;
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
};

}  // namespace engine
