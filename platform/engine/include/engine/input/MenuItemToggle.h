#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/MenuItem.h"

namespace engine {

// A menu item that shows one of several items and steps to the next one on each tap,
// before its handler runs (so the handler reads the new index).
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(std::initializer_list<MenuItem*> items, Callback callback = nullptr);
    static MenuItemToggle* createWithItems(const std::vector<MenuItem*>& items, Callback callback = nullptr);

    bool initWithItems(const std::vector<MenuItem*>& items, Callback callback);

    void addSubItem(MenuItem* item);
    std::size_t getSubItemCount() const { return subItems_.size(); }
    MenuItem* getSubItem(std::size_t index) const;
    std::size_t getSelectedIndex() const { return selectedIndex_; }
    // Shows the item at `index`; out of range does nothing.
    void setSelectedIndex(std::size_t index);
    MenuItem* getSelectedItem() const { return getSubItem(selectedIndex_); }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

protected:
    void describe(std::ostream& out) const override;

private:
    void show(std::size_t index);

    std::vector<RefPtr<MenuItem>> subItems_;
    std::size_t selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;
};

}  // namespace engine
