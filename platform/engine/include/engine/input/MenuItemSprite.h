#pragma once

#include "engine/input/MenuItem.h"

namespace engine {

// A menu item shown by picture nodes: the normal one, and optionally one while selected and
// one while disabled (either may be null: the normal picture then stands in). The pictures
// become the item's children, placed at its lower-left corner; the item takes the normal
// picture's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (T::*handler)(Ref*)) {
        return create(normal, selected, nullptr, bindMenuHandler(target, handler));
    }
    template <class T>
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target,
                                  void (T::*handler)(Ref*)) {
        return create(normal, selected, disabled, bindMenuHandler(target, handler));
    }

    // Refuses a missing normal picture.
    virtual bool initWithNormalImage(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }
    // Each replaces the picture of its state (the old one leaves with clean-up).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
