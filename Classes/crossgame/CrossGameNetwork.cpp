#include "crossgame/CrossGameNetwork.h"

#include "crossgame/CGNAPIDownloader.h"
#include "crossgame/CGNAndroidBridge.h"
#include "crossgame/CGNImageDownloader.h"
#include "crossgame/CGNPanelLayout.h"
#include "crossgame/CGNRowPress.h"
#include "crossgame/CGNScrollView.h"
#include "engine/scene/Director.h"
#include "engine/base/Integer.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"

namespace {

const char* const kVersion = "0.0.1.5";
const char* const kEnvironment = "pro";
const char* const kBoldFont = "Helvetica-Bold";
const char* const kPlainFont = "Helvetica";
const engine::Color3B kRowTextColour(25, 87, 109);
const engine::Color3B kPlayLabelColour(22, 89, 1);
const engine::Color3B kTabTextColour(255, 210, 0);
const engine::Color3B kWhite(255, 255, 255);

// With tabStyle false and state "open_off" this gives "cgn_btn_main02_open_off.png".
std::string tabPicture(bool tabStyle, const char* state) {
    return std::string(tabStyle ? "cgn_btn_main01_" : "cgn_btn_main02_") + state + ".png";
}

// A picture button; null when its picture is missing, so the panel goes on without it.
engine::MenuItemSprite* makeButton(const std::string& normal, const std::string& pressed,
                                   CrossGameNetwork* target, void (CrossGameNetwork::*handler)(engine::Ref*)) {
    engine::Sprite* normalPicture = engine::Sprite::create(normal);
    if (!normalPicture) return nullptr;
    // Only the normal picture is required; a missing pressed picture is passed on as null.
    engine::Sprite* pressedPicture = engine::Sprite::create(pressed);
    if (!handler) return engine::MenuItemSprite::create(normalPicture, pressedPicture);
    return engine::MenuItemSprite::create(normalPicture, pressedPicture, target, handler);
}

void place(engine::Node* node, engine::Vec2 anchor, engine::Vec2 position) {
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

// A picture added to `parent`; a missing picture is left out.
void addPicture(engine::Node* parent, const std::string& name, int z, engine::Vec2 anchor, engine::Vec2 position) {
    engine::Sprite* picture = engine::Sprite::create(name);
    if (!picture) return;
    place(picture, anchor, position);
    parent->addChild(picture, z);
}

// The result can be null, so callers test it before placing the label.
engine::Label* makeLabel(const std::string& text, const char* font, float size, engine::Size box,
                         engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                         const engine::Color3B& colour) {
    engine::Label* label = engine::Label::create(text, font, size, box, hAlignment, vAlignment);
    if (label) label->setColor(colour);
    return label;
}

const std::string& textOf(engine::Dictionary* record, const char* key) { return record->valueForKey(key); }

// A missing key or a value that is not an Integer reads as 0, so a blank record counts as neither
// new nor installed.
long long integerOf(engine::Dictionary* record, const char* key) {
    auto* value = record->objectForKeyAs<engine::Integer>(key);
    return value ? value->getValue() : 0;
}

}  // namespace

// --- the object ---

CrossGameNetwork* CrossGameNetwork::sharedInstance() {
    // Lives for the whole process; never released.
    static CrossGameNetwork* instance = [] {
        // Made with new and not autoreleased, so the first reference stays with the static
        // pointer.
        auto* network = new CrossGameNetwork();
        network->init();
        return network;
    }();
    return instance;
}

// Also run by resetForTesting, so it must restore the lists, the cache and the default texts. The
// default texts show until a game list with "uiText" replaces them.
bool CrossGameNetwork::init() {
    Node::init();
    loaded_ = false;
    gameList_ = engine::Array::create();
    requestList_ = engine::Array::create();
    iconDownloadList_ = engine::Array::create();
    iconList_ = engine::Array::create();
    iconTextureCache_ = engine::Dictionary::create();
    headerText_ = "Recommended Games";
    footerText_ = "More Games";
    playText_ = "Play";
    installText_ = "Install";
    engine::log("CrossGameNetwork v%s in %s environment", kVersion, kEnvironment);
    return true;
}

// Drops only the flag: the next set-up on a layer without a panel asks the server again, while the
// old list and textures stay until a new result arrives.
void CrossGameNetwork::clearData() { loaded_ = false; }

void CrossGameNetwork::resetForTesting() {
    removeFromParentAndCleanup(true);
    removeAllChildrenWithCleanup(true);
    // Detached before init() replaces the lists: the HTTP client may still hold these objects, and
    // their late answers must not reach the state that has been reset.
    for (engine::Array* list : {requestList_.get(), iconDownloadList_.get()}) {
        for (engine::Ref* item : *list) {
            if (auto* request = dynamic_cast<CGNAPIDownloader*>(item)) request->setDelegate(nullptr);
            if (auto* download = dynamic_cast<CGNImageDownloader*>(item)) download->setDelegate(nullptr);
        }
    }
    panelRoot_ = nullptr;
    tabButton_ = nullptr;
    tabMenu_ = nullptr;
    scrollContainer_ = nullptr;
    scrollView_ = nullptr;
    storeSetUp(nullptr, nullptr, nullptr, CGNOrientationPortrait, false, 0);
    init();
}

// The first child of the running scene, or null when there is no scene, it has no children or that
// child is not a Layer.
engine::Layer* CrossGameNetwork::topScreenLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<engine::Layer*>(scene->getChildren().front());
}

bool CrossGameNetwork::isPanelOpen() const { return panelRoot_ && panelRoot_->isVisible(); }

// --- set-up ---

void CrossGameNetwork::setUpCrossGameNetwork(engine::Layer* layer, engine::String* gameId, engine::String* language,
                                             CGNOrientation orientation, bool tabStyle, float tabX) {
    storeSetUp(layer, gameId, language, orientation, tabStyle, tabX);
    engine::Layer* top = topScreenLayer();
    const bool wanted = layer && layer == top && !top->getChildByTag(kPanelTag);
    if (!wanted || loaded_) {
        if (wanted) setUpView();
        letGoOfHostUnlessAwaited();
        return;
    }
    CGNAPIDownloader* request = CGNAPIDownloader::create();
    request->setDelegate(this);
    requestList_->addObject(request);
    request->getCGNInfo(gameId_.get(), language_.get());
}

void CrossGameNetwork::storeSetUp(engine::Layer* layer, engine::String* gameId, engine::String* language,
                                  CGNOrientation orientation, bool tabStyle, float tabX) {
    gameId_ = gameId;
    language_ = language;
    orientation_ = orientation;
    tabStyle_ = tabStyle;
    tabX_ = tabX;
    host_ = layer;
}

bool CrossGameNetwork::awaitsGameList() const {
    for (engine::Ref* item : *requestList_) {
        auto* request = dynamic_cast<CGNAPIDownloader*>(item);
        if (request && request->getRequestKind() == CGNAPIDownloader::kGameList) return true;
    }
    return false;
}

void CrossGameNetwork::letGoOfHostUnlessAwaited() {
    if (awaitsGameList() || !host_) return;
    // A screen already left dies at the end of this pass, not inside the caller.
    host_->retain();
    host_->autorelease();
    host_ = nullptr;
}

// --- answers ---

void CrossGameNetwork::cgnAPIDownloaderDidFail(CGNAPIDownloader* request) {
    requestList_->removeObject(request);
    letGoOfHostUnlessAwaited();
}

void CrossGameNetwork::cgnAPIDownloaderDidParseContent(engine::Dictionary* result, CGNAPIDownloader* request,
                                                       engine::String* /*message*/) {
    engine::RefPtr<CGNAPIDownloader> hold(request);
    requestList_->removeObject(request);
    const bool hostOnTop = host_ && host_.get() == topScreenLayer();
    letGoOfHostUnlessAwaited();
    if (!result) return;
    loaded_ = true;
    gameList_ = engine::Array::create();
    iconList_ = engine::Array::create();
    iconTextureCache_ = engine::Dictionary::create();
    if (auto* uiText = result->objectForKeyAs<engine::Dictionary>("uiText")) {
        headerText_ = textOf(uiText, "header");
        footerText_ = textOf(uiText, "footer");
        playText_ = textOf(uiText, "btnPlay");
        installText_ = textOf(uiText, "btnInstall");
    }
    if (auto* games = result->objectForKeyAs<engine::Array>("gameList")) {
        for (engine::Ref* game : *games) gameList_->addObject(game);
    }
    if (hostOnTop) setUpView();
}

void CrossGameNetwork::cgnAPIDownloaderDidParseClickedWithDict(engine::Dictionary* /*result*/,
                                                               CGNAPIDownloader* request,
                                                               engine::String* /*message*/) {
    requestList_->removeObject(request);
}

// The row keeps its placeholder. Nothing is cached, so the next build of the rows tries the
// download again.
void CrossGameNetwork::cgnImageDownloaderDidFail(CGNImageDownloader* download) {
    iconDownloadList_->removeObject(download);
}

void CrossGameNetwork::cgnImageDownloaderDidFinishLoadingWithTexture(engine::Texture2D* texture,
                                                                     CGNImageDownloader* download) {
    engine::RefPtr<CGNImageDownloader> hold(download);
    iconDownloadList_->removeObject(download);
    if (!texture || !download) return;
    // Cached under the address it came from: a download started for an older list may
    // arrive after a new list has put another game in its row.
    const std::string& url = download->getURL();
    // Stored before the row checks, so a texture whose row is gone still serves the next build.
    if (!url.empty()) iconTextureCache_->setObject(texture, url);
    int row = download->getTag();
    // Both counts are tested, because gameList_ is replaced before the icons of the new rows
    // exist.
    if (row < 0 || static_cast<std::size_t>(row) >= gameList_->count() ||
        static_cast<std::size_t>(row) >= iconList_->count()) {
        return;
    }
    auto* game = gameList_->objectAtIndexAs<engine::Dictionary>(static_cast<std::size_t>(row));
    if (!game || textOf(game, "icon") != url) return;
    showIcon(iconList_->objectAtIndexAs<engine::Node>(static_cast<std::size_t>(row)), texture);
}

// --- building ---

void CrossGameNetwork::setUpView() {
    engine::Layer* top = topScreenLayer();
    if (!top) return;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    CGNPanelLayout layout(orientation_, window, static_cast<int>(gameList_->count()));

    removeAllChildrenWithCleanup(true);
    setContentSize(window);
    ignoreAnchorPointForPosition(false);
    place(this, {0.5f, 0.5f}, {window.width / 2, window.height / 2});

    // Holds what opens and closes as one. The tab is added to this object instead, so it stays in
    // view while the panel is hidden.
    panelRoot_ = engine::Node::create();
    panelRoot_->setContentSize(window);
    panelRoot_->ignoreAnchorPointForPosition(false);
    place(panelRoot_, {0.5f, 0.5f}, {window.width / 2, window.height / 2});
    // The panel starts closed; this visibility is the open state that isPanelOpen and
    // menuOpenCloseCallback read.
    panelRoot_->setVisible(false);
    addChild(panelRoot_, 1);

    addFixedElements(layout);

    scrollView_ = CGNScrollView::create();
    scrollContainer_ = engine::Node::create();
    place(scrollContainer_, {0, 0}, {0, 0});
    scrollContainer_->setContentSize(layout.containerSize());
    addRows(layout, scrollContainer_);
    scrollView_->setClippingToBounds(true);
    scrollView_->setTouchEnabled(true);
    scrollView_->setBounceable(false);
    scrollView_->setContainer(scrollContainer_);
    scrollView_->setContentSize(layout.containerSize());
    scrollView_->setViewSize(layout.viewSize());
    scrollView_->setPosition(layout.viewPosition());
    // In landscape the container is as high as the view, 448, which leaves nothing to scroll
    // vertically; in portrait the rows stack up and the height is what grows.
    scrollView_->setDirection(engine::ScrollView::Direction::Both);
    // Shows the first row at the top: with 3 portrait games in a window 960 high the offset is 658
    // - 1062 = -404. In landscape it is 448 - 448 = 0.
    scrollView_->setContentOffset(layout.topOffset(), false);
    panelRoot_->addChild(scrollView_, 0);

    addTab(window.height);

    if (getParent() != top) {
        // The panel of an earlier screen that is still attached moves to this one.
        engine::RefHolder keep(this);
        removeFromParentAndCleanup(false);
        // The tag is what setUpCrossGameNetwork looks for to tell that this layer has its panel.
        top->addChild(this, kPanelZOrder, kPanelTag);
    }
}

// Adds the parts that do not scroll. The bars, the title and the close button have z 2, above the
// scroll view at 0, so rows pass beneath them.
void CrossGameNetwork::addFixedElements(const CGNPanelLayout& layout) {
    const engine::Size& window = layout.window();
    float width = window.width;
    float height = window.height;

    std::string shield = layout.shieldPicture();
    // No handler and one picture for both states: pressing the shield runs nothing and shows no
    // change.
    if (engine::MenuItemSprite* shieldButton = makeButton(shield, shield, this, nullptr)) {
        place(shieldButton, {0.5f, 0.5f}, {width / 2, height / 2});
        panelRoot_->addChild(menuWith(shieldButton, kShieldPriority), 0);
    }
    addPicture(panelRoot_, layout.backdropPicture(), 0, {0.5f, 0}, {width / 2, layout.barY()});
    addPicture(panelRoot_, layout.topBarPicture(), 2, {0.5f, 1}, {width / 2, height});
    if (engine::Label* title = makeLabel(headerText_, kBoldFont, 44, {800, 86}, engine::TextHAlignment::Left,
                                         engine::TextVAlignment::Center, kWhite)) {
        place(title, {0, 1}, {40, height});
        panelRoot_->addChild(title, 2);
    }
    addPicture(panelRoot_, layout.lowerBarPicture(), 2, {0.5f, 0}, {width / 2, layout.barY()});
    if (engine::MenuItemSprite* close = makeButton("cgn_btn_close_off.png", "cgn_btn_close_on.png", this,
                                                   &CrossGameNetwork::menuOpenCloseCallback)) {
        place(close, {0.5f, 0.5f}, {width - 40, height - 40});
        panelRoot_->addChild(menuWith(close, kButtonPriority), 2);
    }
}

// Starts iconList_ afresh and relies on makeRow to append exactly one icon per call, in row order.
// The icon callbacks find their sprite by that index.
void CrossGameNetwork::addRows(const CGNPanelLayout& layout, engine::Node* container) {
    iconList_ = engine::Array::create();
    for (std::size_t i = 0; i < gameList_->count(); ++i) {
        auto* game = gameList_->objectAtIndexAs<engine::Dictionary>(i);
        // An entry that is not a dictionary becomes a blank row instead of being skipped, which
        // would shift the rows after it away from their indexes.
        if (!game) game = engine::Dictionary::create();
        container->addChild(makeRow(layout, static_cast<int>(i), game));
    }
}

engine::Node* CrossGameNetwork::makeRow(const CGNPanelLayout& layout, int row, engine::Dictionary* game) {
    engine::Node* rowNode = engine::Sprite::create(layout.rowPicture(row));
    if (!rowNode) {
        rowNode = engine::Node::create();
        // The size of the missing picture, so the positions inside the row still fit: 556 is the
        // landscape pitch, 334 twice kRowHalfHeight.
        rowNode->setContentSize(layout.isLandscape() ? engine::Size(556, 448) : engine::Size(640, 334));
        rowNode->ignoreAnchorPointForPosition(false);
    }
    place(rowNode, {0.5f, 0.5f}, layout.rowCentre(row));

    engine::Sprite* icon = engine::Sprite::create("cgn_img_content_appIcon.png");
    // An empty sprite keeps iconList_ in step with the rows and can still take the downloaded
    // texture.
    if (!icon) icon = engine::Sprite::create();
    place(icon, {0.5f, 0.5f}, layout.iconPosition());
    rowNode->addChild(icon);
    iconList_->addObject(icon);

    if (integerOf(game, "isNew") != 0) addPicture(rowNode, "cgn_icon_new.png", 0, {0, 1}, layout.badgePosition());
    if (engine::Label* name = makeLabel(textOf(game, "name"), kBoldFont, 44, layout.nameBox(),
                                        engine::TextHAlignment::Left, engine::TextVAlignment::Center,
                                        kRowTextColour)) {
        place(name, {0, 1}, layout.namePosition());
        rowNode->addChild(name);
    }
    if (engine::Label* description =
            makeLabel(textOf(game, "description"), kPlainFont, 30, {layout.descriptionWidth(), 0},
                      engine::TextHAlignment::Left, engine::TextVAlignment::Top, kRowTextColour)) {
        place(description, {0, 1}, layout.descriptionPosition());
        rowNode->addChild(description);
    }

    // menuPlayInstallCallback reads the same field, so the button's look and what it does agree,
    // even if the game was installed or removed since the list was read.
    bool installed = integerOf(game, "isInstall") != 0;
    engine::MenuItemSprite* button =
        installed ? makeButton("cgn_btn_play_off.png", "cgn_btn_play_on.png", this,
                               &CrossGameNetwork::menuPlayInstallCallback)
                  : makeButton("cgn_btn_download_off.png", "cgn_btn_download_on.png", this,
                               &CrossGameNetwork::menuPlayInstallCallback);
    if (button) {
        // Carries the row index to menuPlayInstallCallback.
        button->setTag(row);
        place(button, {0.5f, 0.5f}, layout.buttonPosition());
        if (engine::Label* label = makeLabel(installed ? playText_ : installText_, kBoldFont, 33, {272, 68},
                                             engine::TextHAlignment::Center, engine::TextVAlignment::Center,
                                             installed ? kPlayLabelColour : kRowTextColour)) {
            // The centre of the label's 272 by 68 box.
            place(label, {0.5f, 0.5f}, {136, 34});
            button->addChild(label);
        }
        rowNode->addChild(menuWith(button, kButtonPriority));
    }

    const std::string& url = textOf(game, "icon");
    // A cached texture shows at once; otherwise the placeholder stays until the download ends. Two
    // rows with one address not yet cached start two downloads, as the cache fills only on
    // arrival.
    if (auto* cached = iconTextureCache_->objectForKeyAs<engine::Texture2D>(url)) {
        showIcon(icon, cached);
    } else {
        fetchIcon(url, row);
    }
    return rowNode;
}

// Does nothing when `icon` is null or not a Sprite, so callers need not check what they took from
// iconList_.
void CrossGameNetwork::showIcon(engine::Node* icon, engine::Texture2D* texture) const {
    auto* sprite = dynamic_cast<engine::Sprite*>(icon);
    if (!sprite) return;
    sprite->setTexture(texture);
    // The icon keeps the placeholder's frame; only its scale shows it 150 points wide.
    float width = sprite->getContentSize().width;
    // A placeholder 100 wide gets scale 1.5. An empty sprite has width 0 and keeps its scale,
    // which avoids a division by zero.
    if (width > 0) sprite->setScale(CGNPanelLayout::kIconWidth / width);
}

void CrossGameNetwork::fetchIcon(const std::string& url, int row) {
    CGNImageDownloader* download = CGNImageDownloader::create(url.c_str());
    // The tag brings the row back with the answer. Tag, delegate and list entry are set before the
    // download starts.
    download->setTag(row);
    download->setDelegate(this);
    iconDownloadList_->addObject(download);
    download->startDownload();
}

// Puts the tab at the top edge of the window, its place while the panel is closed.
void CrossGameNetwork::addTab(float height) {
    tabButton_ = makeButton(tabPicture(tabStyle_, "open_off"), tabPicture(tabStyle_, "open_on"), this,
                            &CrossGameNetwork::menuOpenCloseCallback);
    tabMenu_ = nullptr;
    // Without its picture there is no tab; menuOpenCloseCallback allows for the null button.
    if (!tabButton_) return;
    place(tabButton_, {0.5f, 1}, {tabX_, height});
    // The footer text is drawn only on the "main02" pictures.
    if (!tabStyle_) {
        if (engine::Label* text = makeLabel(footerText_, kBoldFont, 36, {240, 72}, engine::TextHAlignment::Center,
                                            engine::TextVAlignment::Center, kTabTextColour)) {
            place(text, {0, 0.5f}, {90, 56});
            tabButton_->addChild(text, 2);
        }
    }
    tabMenu_ = menuWith(tabButton_, kButtonPriority);
    // At z 20 the tab stays above the panel, which has z 1.
    addChild(tabMenu_, 20);
}

// Wraps one button in a menu of its own, so that each can have its own touch priority. With the
// menu at the origin, the button's position counts in the coordinates of the menu's parent.
engine::Menu* CrossGameNetwork::menuWith(engine::MenuItemSprite* item, int priority) const {
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(priority);
    return menu;
}

// --- buttons ---

void CrossGameNetwork::menuOpenCloseCallback(engine::Ref* /*sender*/) {
    if (!panelRoot_) return;
    // The tab and the close button share this callback, so the direction comes from the current
    // state and not from the sender.
    bool opening = !panelRoot_->isVisible();
    panelRoot_->setVisible(opening);
    if (!tabButton_) return;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // No games are needed here: openTabY() depends on the orientation alone.
    CGNPanelLayout layout(orientation_, window, 0);
    // Open, the tab sits at y 88 in landscape or 188 in portrait; closed, it returns to the top
    // edge.
    tabButton_->setPosition(tabX_, opening ? layout.openTabY() : window.height);
    setTabPictures(!opening);
}

// `open` names the picture set and not the panel's state: a closed panel shows the "open"
// pictures, an open one the "close" pictures. tabButton_ must not be null.
void CrossGameNetwork::setTabPictures(bool open) {
    const char* normal = open ? "open_off" : "close_off";
    const char* pressed = open ? "open_on" : "close_on";
    // A missing picture leaves the button with the one it had.
    if (engine::Sprite* picture = engine::Sprite::create(tabPicture(tabStyle_, normal))) {
        tabButton_->setNormalImage(picture);
    }
    if (engine::Sprite* picture = engine::Sprite::create(tabPicture(tabStyle_, pressed))) {
        tabButton_->setSelectedImage(picture);
    }
}

void CrossGameNetwork::menuPlayInstallCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->getTag() < 0) return;
    auto row = static_cast<std::size_t>(button->getTag());
    if (row >= gameList_->count()) return;
    auto* game = gameList_->objectAtIndexAs<engine::Dictionary>(row);
    if (!game) return;

    CGNRowPress press = CGNRowPress::decide(textOf(game, "link"), integerOf(game, "isInstall") != 0,
                                            textOf(game, "packageName"));
    if (press.action == CGNRowPress::Action::None) {
        // The link itself stays out of the log: it is the server's text, of any length.
        if (!textOf(game, "link").empty())
            engine::log("CrossGameNetwork: the link of row %zu is neither a web nor a store address; not opened", row);
        return;
    }
    sendClickReport(textOf(game, "gameId"), press.pressKind);
    if (press.action == CGNRowPress::Action::OpenApp) {
        CGNAndroidBridge::openApp(press.target);
    } else {
        CGNAndroidBridge::openUrl(press.target);
    }
}

// Nothing waits for the outcome: the answer, good or bad, only takes the request off requestList_.
// The game id and language are those of the latest set-up.
void CrossGameNetwork::sendClickReport(const std::string& clickGameId, int pressKind) {
    CGNAPIDownloader* request = CGNAPIDownloader::create();
    request->setDelegate(this);
    requestList_->addObject(request);
    request->clickedButton(gameId_.get(), language_.get(), engine::String::create(clickGameId), pressKind);
}
