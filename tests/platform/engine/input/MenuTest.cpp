/*
 * Sends simulated touches at menus and compares one shared log of strings with the sequence
 * expected, so that the order of selecting, unselecting and running a handler is checked together
 * with who got the touch. Each test starts with a new running scene; logged items write their own
 * entries, and a catch-all layer adds one when a touch gets past the menus or is taken before
 * them. Touches are offered by priority, lower numbers first, and a menu that claims one keeps it
 * from the handlers behind. The later tests look at the kinds of item, alignment and the dump
 * text, mostly by calling the items directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/MenuItemLabel.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/input/MenuItemToggle.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

using Log = std::vector<std::string>;

// An item that writes its hooks into a log, as the game's buttons hook them.
class LoggedItem : public MenuItem {
public:
    // Builds an item that logs its handler as well as its selection. The result is autoreleased,
    // so the menu it is put into is what keeps it alive. With the default size an item at (100,
    // 100) covers x 50 to 150 and y 75 to 125, as positions are centres.
    static LoggedItem* create(Log* log, std::string name, Vec2 position, Size size = {100, 50}) {
        auto* item = new LoggedItem();
        // The lambda takes its own copy of the name, so this has to come before the move into
        // `name_` below; after it the handler would log whatever the moved-from string still held.
        item->initWithCallback([log, name](Ref*) { log->push_back("handler " + name); });
        item->log_ = log;
        item->name_ = std::move(name);
        item->setPosition(position);
        item->setContentSize(size);
        item->autorelease();
        return item;
    }
    // The base call comes first, so the item's state has already changed when the entry is
    // written. Both hooks need `log_`, which create() sets before the item can be touched.
    void selected() override {
        MenuItem::selected();
        log_->push_back(name_ + " selected");
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back(name_ + " unselected");
    }

private:
    Log* log_ = nullptr;
    std::string name_;
};

// A layer that takes every touch one by one, to see what a menu lets through.
class CatchAllLayer : public Layer {
public:
    // The priority decides the layer's part in a test: 0 or 200 puts it behind the menu under
    // test, so an entry means the menu let the touch go, while -200 puts it in front of a default
    // menu.
    static CatchAllLayer* create(Log* log, int priority, std::string name = "layer") {
        auto* layer = createAutoreleased<CatchAllLayer>();
        layer->log_ = log;
        layer->name_ = std::move(name);
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Claims without looking at position or visibility. Moves and ends are not logged, so a whole
    // tap that reaches the layer shows as a single entry.
    bool onTouchBegan(Touch*) override {
        log_->push_back(name_ + " began");
        return true;
    }

private:
    Log* log_ = nullptr;
    std::string name_;
};

// How a list menu of the game reuses the engine menu's logic: a lower priority, an owner
// that may refuse a touch, and a tap turned into nothing once the finger moved more than
// 5 points in one step.
class ListMenu : public Menu {
public:
    // Priority 100 has the list served after ordinary menus at -128 and after layers at 0.
    static ListMenu* create() {
        auto* menu = createAutoreleased<ListMenu>();
        menu->setHandlerPriority(100);
        return menu;
    }
    bool onTouchBegan(Touch* touch) override {
        // The base looks for the item and selects it, so it has to run before the owner is asked.
        // When it returns false no item was taken and there is nothing to undo.
        if (!Menu::onTouchBegan(touch)) return false;
        if (!allow) {
            // The base has already selected the row and begun tracking. Without this cancel the
            // row would stay lit and the list would refuse the next finger, while returning false
            // passes the touch on.
            Menu::onTouchCancelled(touch);
            return false;
        }
        // Cleared for each claimed touch, or one flick would also kill the taps after it.
        moved = false;
        return true;
    }
    void onTouchMoved(Touch* touch) override {
        Menu::onTouchMoved(touch);
        // Compares one step with the limit, not the whole way from the start, and exactly 5 still
        // counts as a tap. Once set, the flag holds until the next claimed touch, even if the
        // finger comes back.
        if (touch->getLocationInView().distance(touch->getPreviousLocationInView()) > 5.0f) moved = true;
    }
    void onTouchEnded(Touch* touch) override {
        // Cancelling unselects the row and ends the tracking as a normal end would, but leaves the
        // handler out.
        if (moved) {
            Menu::onTouchCancelled(touch);
        } else {
            Menu::onTouchEnded(touch);
        }
    }
    bool allow = true;
    bool moved = false;
};

// Gives each test its own scene and log. `a` and `b` stay null until twoItemMenu() is called, and
// the three node pointers own nothing: the scene keeps the nodes.
class MenuTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }

    // A menu with item "a" centred at (100, 100) and "b" at (100, 200), both 100 x 50.
    Menu* twoItemMenu() {
        // The items leave a gap: "a" covers y 75 to 125 and "b" y 175 to 225, both x 50 to 150.
        // Points such as (300, 100) or (400, 400) are therefore off both.
        a = LoggedItem::create(&log, "a", {100, 100});
        b = LoggedItem::create(&log, "b", {100, 200});
        Menu* menu = Menu::create({a, b});
        scene->addChild(menu);
        return menu;
    }

    Scene* scene = nullptr;
    LoggedItem* a = nullptr;
    LoggedItem* b = nullptr;
    // Logged items and layers keep a pointer to this vector, so tests clear it between rounds and
    // never replace it with another object.
    Log log;
};

// With the menu at the origin, the positions given to its items can be read as scene positions,
// which the touch points in these tests rely on. Adding the menu to the running scene is enough to
// register it.
TEST_F(MenuTest, MenuStandsAtTheOriginAndTakesTouchesAtTheMenuPriority) {
    Menu* menu = twoItemMenu();
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(TouchDispatcher::kMenuHandlerPriority, -128);
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(menu), -128);
}

// The highlight is already gone when the handler runs, so a handler that changes or removes the
// screen does not leave a lit item behind.
TEST_F(MenuTest, TapRunsUnselectThenTheHandler) {
    twoItemMenu();
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "handler a"}));
}

// There are two ways to lose the tap. In the first the move already unselects the item; in the
// second the end itself has to check where the finger is. Both leave the same pair of entries and
// no handler.
TEST_F(MenuTest, HandlerRunsOnlyWhenTheTouchEndsOnTheSelectedItem) {
    twoItemMenu();
    TouchDriver::down(1, {100, 100});
    TouchDriver::move(1, {300, 100});  // off every item
    TouchDriver::up(1, {300, 100});
    // An end reported away from the item without a move before it.
    TouchDriver::down(1, {100, 100});
    TouchDriver::up(1, {300, 100});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "a selected", "a unselected"}));
}

// The touch begins on a, yet b's handler runs, because what counts is the item under the finger at
// the end. Leaving for (300, 300) unselects b but keeps the menu tracking, so coming back to (100,
// 210), inside y 175 to 225, selects b again.
TEST_F(MenuTest, SelectionFollowsTheFingerFromItemToItem) {
    twoItemMenu();
    TouchDriver::down(1, {100, 100});
    TouchDriver::move(1, {120, 110});  // still on a: nothing new
    TouchDriver::move(1, {100, 200});
    TouchDriver::move(1, {300, 300});
    TouchDriver::move(1, {100, 210});
    TouchDriver::up(1, {100, 210});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "b selected", "b unselected", "b selected", "b unselected",
                        "handler b"}));
}

// The tracking flag has to fall as well as the highlight, since a menu that still tracks a touch
// refuses new ones.
TEST_F(MenuTest, CancelledTouchUnselectsWithoutTheHandler) {
    Menu* menu = twoItemMenu();
    TouchDriver::down(1, {100, 100});
    TouchDriver::cancel(1, {100, 100});
    EXPECT_EQ(log, (Log{"a selected", "a unselected"}));
    EXPECT_FALSE(menu->isTrackingTouch());
}

// Each case builds a menu and a layer behind it, changes one thing and taps. A claimed touch gives
// the item's three entries and none from the layer; a refused one gives the layer's entry alone.
TEST_F(MenuTest, TouchIsClaimedOnlyOnAnEnabledVisibleItemOfAnEnabledVisibleMenu) {
    struct Case {
        const char* name;
        std::function<void(Node* holder, Menu* menu, MenuItem* item)> change;
        Vec2 at;
        bool claimed;
    };
    // The item covers x 50 to 150 and y 75 to 125, so its corner (150, 125) still counts and x 151
    // does not. Scaled to 0.5 around its centre it would be drawn over x 75 to 125 only, yet (150,
    // 125) is still claimed: the touch area does not shrink with the scale. A scale of 0 on either
    // axis takes no touch.
    const Case cases[] = {
        {"on the item", [](Node*, Menu*, MenuItem*) {}, {100, 100}, true},
        {"on the item's edge", [](Node*, Menu*, MenuItem*) {}, {150, 125}, true},
        {"beside the item", [](Node*, Menu*, MenuItem*) {}, {151, 100}, false},
        {"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }, {100, 100}, false},
        {"menu hidden", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }, {100, 100}, false},
        {"ancestor hidden", [](Node* h, Menu*, MenuItem*) { h->setVisible(false); }, {100, 100}, false},
        {"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }, {100, 100}, false},
        {"item hidden", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }, {100, 100}, false},
        {"menu touch off", [](Node*, Menu* m, MenuItem*) { m->setTouchEnabled(false); }, {100, 100}, false},
        {"item scaled down", [](Node*, Menu*, MenuItem* i) { i->setScale(0.5f); }, {150, 125}, true},
        {"item at scale 0", [](Node*, Menu*, MenuItem* i) { i->setScale(0); }, {100, 100}, false},
        {"item flat on one axis", [](Node*, Menu*, MenuItem* i) { i->setScale(1, 0); }, {100, 100}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        Node* holder = Node::create();
        scene->addChild(holder);
        LoggedItem* item = LoggedItem::create(&log, "item", {100, 100});
        Menu* menu = Menu::create({item});
        // The menu hangs under a holder and not directly under the scene, so that a case can hide
        // an ancestor while the menu itself stays visible.
        holder->addChild(menu);
        // Shares the holder, yet still reports when the holder is hidden, because its
        // onTouchBegan() does not ask about visibility.
        holder->addChild(CatchAllLayer::create(&log, 0));
        c.change(holder, menu, item);
        TouchDriver::tap(c.at);
        Log expected = c.claimed ? Log{"item selected", "item unselected", "handler item"} : Log{"layer began"};
        EXPECT_EQ(log, expected) << c.name;
        // Takes this round's menu and layer off the stage. Left there, the menu would claim the
        // next round's tap on the same spot, being registered first at the same priority.
        holder->removeFromParent();
    }
}

// "buy" covers x 70 to 130, "row" x -200 to 400 and "icon" x 0 to 40. The tap at (100, 100) lies
// on buy and row, the one at (20, 100) on row and icon, and the item added earlier gets each of
// them. An area that spans a row therefore has to be added after the buttons on it.
TEST_F(MenuTest, FirstItemInTheOrderAddedWinsWhereItemsOverlap) {
    LoggedItem* buy = LoggedItem::create(&log, "buy", {100, 100}, {60, 40});
    LoggedItem* row = LoggedItem::create(&log, "row", {100, 100}, {600, 100});
    LoggedItem* icon = LoggedItem::create(&log, "icon", {20, 100}, {40, 40});
    scene->addChild(Menu::create({buy, row, icon}));
    TouchDriver::tap({100, 100});
    TouchDriver::tap({20, 100});  // the icon lies under the row area added before it
    // A disabled item is passed over and does not block the spot, so the same tap now falls to the
    // row.
    buy->setEnabled(false);
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"buy selected", "buy unselected", "handler buy", "row selected", "row unselected",
                        "handler row", "row selected", "row unselected", "handler row"}));
}

// The modal layer is added after the menu, but -200 comes before -128: the priority decides, not
// the order of adding.
TEST_F(MenuTest, SwallowingModalAboveTheMenusBlocksThem) {
    twoItemMenu();
    scene->addChild(CatchAllLayer::create(&log, -200, "modal"));
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"modal began"}));
}

// The second tap misses both items, so the menu refuses it and the layer at priority 0 is offered
// it.
TEST_F(MenuTest, MenuSwallowsWhatItClaimsAndLetsTheRestThrough) {
    twoItemMenu();
    scene->addChild(CatchAllLayer::create(&log, 0));
    TouchDriver::tap({100, 100});
    TouchDriver::tap({400, 400});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "handler a", "layer began"}));
}

// At equal priority the menu registered first wins, although the second one is added later to the
// scene. Moving the second to -129 puts it in front from the next touch on, without taking it off
// the stage.
TEST_F(MenuTest, HandlerPriorityOrdersMenusOverTheSameSpot) {
    Menu* first = twoItemMenu();
    LoggedItem* over = LoggedItem::create(&log, "over", {100, 100});
    Menu* second = Menu::create({over});
    scene->addChild(second);
    TouchDriver::tap({100, 100});
    second->setHandlerPriority(-129);
    TouchDriver::tap({100, 100});
    EXPECT_EQ(first->getHandlerPriority(), -128);
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "handler a", "over selected", "over unselected",
                        "handler over"}));
}

// The second finger lands on b, which would be claimed if the menu were free. It goes on to the
// layer instead, and its release leaves a selected until the first finger lifts.
TEST_F(MenuTest, TrackingMenuRefusesASecondFinger) {
    twoItemMenu();
    scene->addChild(CatchAllLayer::create(&log, 0));
    TouchDriver::down(1, {100, 100});
    TouchDriver::down(2, {100, 200});
    TouchDriver::up(2, {100, 200});
    TouchDriver::up(1, {100, 100});
    EXPECT_EQ(log, (Log{"a selected", "layer began", "a unselected", "handler a"}));
}

// In both interruptions the item is unselected without its handler, and the release that follows
// finds nobody. The last tap proves that no tracking was left over, as a tracking menu would
// refuse it.
TEST_F(MenuTest, MenuSwitchedOffOrTakenOffTheStageDuringATouchWaitsAfresh) {
    Menu* menu = twoItemMenu();
    TouchDriver::down(1, {100, 100});
    menu->setTouchEnabled(false);
    TouchDriver::up(1, {100, 100});
    menu->setTouchEnabled(true);
    TouchDriver::down(1, {100, 100});
    // Holds the menu while it has no parent, so that it can be added to the scene again.
    RefPtr<Menu> keep(menu);
    menu->removeFromParent();
    TouchDriver::up(1, {100, 100});
    scene->addChild(menu);
    TouchDriver::tap({100, 200});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "a selected", "a unselected", "b selected", "b unselected",
                        "handler b"}));
}

// Disabling is weaker than switching touch off: the menu still hears the release, which unselects
// the item but skips the handler. The dump test below shows the item still selected after the menu
// was disabled.
TEST_F(MenuTest, MenuDisabledDuringATouchRunsNoHandler) {
    Menu* menu = twoItemMenu();
    TouchDriver::down(1, {100, 100});
    menu->setEnabled(false);
    TouchDriver::up(1, {100, 100});
    EXPECT_EQ(log, (Log{"a selected", "a unselected"}));
}

// The handler removes the screen that owns the menu, the item and so the handler itself. Writing
// `ran` after the removal goes through the lambda's own capture, so both the lambda and the item
// have to outlive the call.
TEST_F(MenuTest, HandlerMayRemoveAndFreeItsWholeScreen) {
    Layer* screen = Layer::create();
    scene->addChild(screen);
    bool ran = false;
    MenuItem* close = MenuItem::create([screen, &ran](Ref*) {
        screen->removeFromParent();
        ran = true;
    });
    close->setPosition(100, 100);
    close->setContentSize({50, 50});
    screen->addChild(Menu::create({close}));
    step();  // only the scene holds the screen now
    // Counted after the pool was emptied, so a lower number later comes from what the handler let
    // go and not from leftovers of the set-up.
    long before = Ref::liveCount();
    TouchDriver::tap({100, 100});
    EXPECT_TRUE(ran);
    // Only builds that count live objects can show the balance.
    if (Ref::countsLiveObjects()) {
        EXPECT_LT(Ref::liveCount(), before) << "screen, menu and item are gone";
    }
}

// The covered scene keeps its menu, but the menu takes no touch until its scene runs again. A pass
// follows both the push and the pop before the next tap, so that the change of scene is complete.
TEST_F(MenuTest, MenusOfACoveredSceneTakeNoTouchesUntilItComesBack) {
    twoItemMenu();
    director()->pushScene(Scene::create());
    step();
    TouchDriver::tap({100, 100});
    EXPECT_TRUE(log.empty());
    director()->popScene();
    step();
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"a selected", "a unselected", "handler a"}));
}

// The handler is given as an object and a member function, and the sender it receives is the
// tapped item, so one method can serve several buttons and tell them apart.
TEST_F(MenuTest, MemberHandlerReceivesTheItemAsSender) {
    struct Screen : Layer {
        void onButton(Ref* sender) { pressed = sender; }
        Ref* pressed = nullptr;
    };
    auto* screen = createAutoreleased<Screen>();
    scene->addChild(screen);
    MenuItem* item = MenuItem::create(screen, &Screen::onButton);
    item->setPosition(100, 100);
    item->setContentSize({50, 50});
    item->setTag(7);
    screen->addChild(Menu::create({item}));
    TouchDriver::tap({100, 100});
    EXPECT_EQ(screen->pressed, item);
}

TEST_F(MenuTest, ListMenuSubclassReusesTheTouchLogic) {
    auto* row = LoggedItem::create(&log, "row", {100, 100});
    ListMenu* list = ListMenu::create();
    list->addChild(row);
    scene->addChild(list);
    // At 200 the layer comes after the list at 100, so its entry appears only when the list
    // refuses the touch.
    scene->addChild(CatchAllLayer::create(&log, 200, "below"));
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(list), 100);

    TouchDriver::down(1, {100, 100});  // a slow drag, 5 points a step, keeps the tap
    TouchDriver::move(1, {100, 105});
    TouchDriver::move(1, {100, 110});
    // The drag ends 10 points from its start but still on the row, which reaches up to y 125, so
    // the base's own check lets the handler run.
    TouchDriver::up(1, {100, 110});
    EXPECT_EQ(log, (Log{"row selected", "row unselected", "handler row"}));

    log.clear();
    TouchDriver::down(1, {100, 100});  // a flick of 6 points in one step cancels it
    TouchDriver::move(1, {100, 106});
    // Back on the starting point, so the position cannot be the reason that the handler stays out;
    // the flag set by the step before is.
    TouchDriver::move(1, {100, 100});
    TouchDriver::up(1, {100, 100});
    EXPECT_EQ(log, (Log{"row selected", "row unselected"}));

    log.clear();
    list->allow = false;  // the owner refuses: a flash of feedback, and the touch goes on
    TouchDriver::tap({100, 100});
    EXPECT_EQ(log, (Log{"row selected", "row unselected", "below began"}));
}

// --- item kinds ---

TEST_F(MenuTest, SpriteItemShowsThePictureOfItsState) {
    auto picture = [](float w, float h) {
        Node* n = Node::create();
        n->setContentSize({w, h});
        return n;
    };
    Node* normal = picture(80, 40);
    Node* pressed = picture(80, 40);
    Node* disabled = picture(80, 40);
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    EXPECT_EQ(normal->getParent(), item);
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    // Names the visible pictures by letter. Two letters would mean that one picture was not hidden
    // when another came up.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "s" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "n");

    // Without a selected or disabled picture the normal one stands in.
    Node* only = picture(10, 10);
    MenuItemSprite* plain = MenuItemSprite::create(only, nullptr);
    plain->selected();
    EXPECT_TRUE(only->isVisible());
    // The item is still selected here, so the fallback is checked for disabled and selected
    // together.
    plain->setEnabled(false);
    EXPECT_TRUE(only->isVisible());

    // Replacing the normal picture at run time takes the new picture's size.
    Node* bigger = picture(120, 60);
    plain->setNormalImage(bigger);
    EXPECT_EQ(only->getParent(), nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(120, 60));

    // The normal picture is required: without it creation gives null, while the selected picture
    // may be left out.
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);
}

// The caption is an ordinary child and not one of the item's pictures, yet takes the tint too.
// Neither child has a colour of its own set, so they show the item's values unchanged.
TEST_F(MenuTest, ItemTintReachesItsPicturesAndCaptions) {
    Node* normal = Node::create();
    MenuItemSprite* item = MenuItemSprite::create(normal, nullptr);
    Node* caption = Node::create();
    item->addChild(caption);
    item->setColor({160, 160, 160});
    EXPECT_EQ(normal->getDisplayedColor(), Color3B(160, 160, 160));
    EXPECT_EQ(caption->getDisplayedColor(), Color3B(160, 160, 160));
    item->setOpacity(128);
    EXPECT_EQ(caption->getDisplayedOpacity(), 128);
}

// The index moves on before the handler runs, so the handler sees the new state: from 0 the first
// tap gives 1 and the second wraps back to 0. Only the item shown is a child of the toggle; the
// other has no parent meanwhile.
TEST_F(MenuTest, ToggleStepsToItsNextItemBeforeTheHandler) {
    std::vector<std::size_t> seen;
    MenuItem* on = MenuItem::create();
    on->setContentSize({60, 60});
    MenuItem* off = MenuItem::create();
    off->setContentSize({60, 60});
    // Declared ahead of its creation because the handler captures this variable by reference and
    // reads it when tapped, by which time it points at the toggle.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::create({on, off}, [&](Ref*) { seen.push_back(toggle->getSelectedIndex()); });
    toggle->setPosition(100, 100);
    scene->addChild(Menu::create({toggle}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 60));
    TouchDriver::tap({100, 100});
    TouchDriver::tap({100, 100});
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(on->getParent(), toggle);
    EXPECT_EQ(off->getParent(), nullptr);
    EXPECT_NE(toggle->dump().find("MenuItemToggle z=0 pos=(100,100) index=0"), std::string::npos) << toggle->dump();
}

// The disabled colour replaces the label's own colour, so the item has to remember the earlier one
// and put it back when enabled.
TEST_F(MenuTest, LabelItemShowsTheDisabledColourWhileDisabled) {
    Node* label = Node::create();
    label->setContentSize({90, 30});
    label->setColor({10, 20, 30});
    MenuItemLabel* item = MenuItemLabel::create(label);
    EXPECT_EQ(item->getContentSize(), Size(90, 30));
    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
}

// The column is 20 + 10 + 40 = 70 high and starts at y 35, so the first centre is 35 - 10 = 25 and
// the second 25 - 10 - 10 - 20 = -15. The row is 40 + 10 + 60 = 110 wide and starts at x -55,
// which gives -55 + 20 = -35 and -35 + 20 + 10 + 30 = 25. Each call also sets the other axis back
// to 0.
TEST_F(MenuTest, AlignmentPlacesItemsAroundTheMenuOrigin) {
    MenuItem* top = MenuItem::create();
    top->setContentSize({40, 20});
    MenuItem* bottom = MenuItem::create();
    bottom->setContentSize({60, 40});
    Menu* menu = Menu::create({top, bottom});
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(top->getPosition(), Vec2(0, 25));
    EXPECT_EQ(bottom->getPosition(), Vec2(0, -15));
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(top->getPosition(), Vec2(-35, 0));
    EXPECT_EQ(bottom->getPosition(), Vec2(25, 0));
}

// The finger is held down while the dump is taken, as "selected" lasts only during a touch.
// Disabling the menu marks the menu itself and leaves the state of its items alone.
TEST_F(MenuTest, DumpShowsItemAndMenuStates) {
    Menu* menu = twoItemMenu();
    TouchDriver::down(1, {100, 100});
    b->setEnabled(false);
    menu->setEnabled(false);
    std::string dump = menu->dump();
    EXPECT_NE(dump.find("Menu z=0 pos=(0,0) disabled"), std::string::npos) << dump;
    EXPECT_NE(dump.find("LoggedItem z=0 pos=(100,100) selected"), std::string::npos) << dump;
    EXPECT_NE(dump.find("LoggedItem z=0 pos=(100,200) disabled"), std::string::npos) << dump;
    // Ends the held touch so that no finger stays down when the test finishes.
    TouchDriver::cancel(1, {100, 100});
}

}  // namespace
