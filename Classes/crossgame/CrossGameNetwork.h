#pragma once

#include <string>

#include "crossgame/CGNAPIDownloaderDelegate.h"
#include "crossgame/CGNImageDownloaderDelegate.h"
#include "crossgame/CGNOrientation.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

namespace engine {
class Layer;
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

class CGNPanelLayout;
class CGNScrollView;

// The more-games panel, one per process: it asks the cross-game server once for the
// panel's texts and the maker's other games, keeps them while the app stays in the
// foreground, and hangs a panel from the top edge of the screen that asked for it. The
// object itself is the panel node, attached to that screen under kPanelTag; when the
// screen goes, the panel goes with it and the object stays.
//
// Touches: the panel lies over the screen, so its buttons are served before the screen's
// menus, and while it is open its touch shield takes what they leave; the scroll view of
// the rows is served before all of them and swallows nothing.
class CrossGameNetwork : public engine::Node, public CGNAPIDownloaderDelegate, public CGNImageDownloaderDelegate {
public:
    static constexpr int kPanelTag = 90001;
    static constexpr int kPanelZOrder = 30000;
    static constexpr int kButtonPriority = -202;
    static constexpr int kShieldPriority = -201;

    static CrossGameNetwork* sharedInstance();

    bool init() override;
    // The next set-up downloads the list again; the stored list, texts and any panel on
    // screen stay as they are.
    void clearData();
    bool isDataLoaded() const { return loaded_; }

    // Called by a screen from its enter handler. Builds the panel on `layer` when it is the
    // running scene's screen and holds no panel yet: at once from a stored list, otherwise
    // when the list arrives. The arguments are stored first, whatever happens after.
    void setUpCrossGameNetwork(engine::Layer* layer, engine::String* gameId, engine::String* language,
                               CGNOrientation orientation, bool tabStyle, float tabX);
    // Builds the panel from the stored data and attaches it to the running scene's screen.
    void setUpView();

    void menuOpenCloseCallback(engine::Ref* sender);
    // The sender's tag is the row.
    void menuPlayInstallCallback(engine::Ref* sender);

    void cgnAPIDownloaderDidFail(CGNAPIDownloader* request) override;
    void cgnAPIDownloaderDidParseContent(engine::Dictionary* result, CGNAPIDownloader* request,
                                         engine::String* message) override;
    void cgnAPIDownloaderDidParseClickedWithDict(engine::Dictionary* result, CGNAPIDownloader* request,
                                                 engine::String* message) override;
    void cgnImageDownloaderDidFail(CGNImageDownloader* download) override;
    void cgnImageDownloaderDidFinishLoadingWithTexture(engine::Texture2D* texture,
                                                       CGNImageDownloader* download) override;

    // For tests and the desktop host's checks.
    bool isPanelOpen() const;
    engine::Array* getGameList() const { return gameList_.get(); }
    engine::Dictionary* getIconTextureCache() const { return iconTextureCache_.get(); }
    std::size_t pendingRequestCount() const { return requestList_->count(); }
    std::size_t pendingIconDownloadCount() const { return iconDownloadList_->count(); }
    engine::Array* getIconList() const { return iconList_.get(); }
    engine::Node* getPanelRoot() const { return panelRoot_; }
    engine::MenuItemSprite* getTabButton() const { return tabButton_; }
    CGNScrollView* getScrollView() const { return scrollView_; }
    const std::string& getHeaderText() const { return headerText_; }
    const std::string& getFooterText() const { return footerText_; }
    // Detaches the panel and forgets everything, as at the first use (tests only).
    void resetForTesting();

private:
    static engine::Layer* topScreenLayer();
    void storeSetUp(engine::Layer* layer, engine::String* gameId, engine::String* language,
                    CGNOrientation orientation, bool tabStyle, float tabX);
    bool awaitsGameList() const;
    void letGoOfHostUnlessAwaited();

    void addFixedElements(const CGNPanelLayout& layout);
    void addRows(const CGNPanelLayout& layout, engine::Node* container);
    engine::Node* makeRow(const CGNPanelLayout& layout, int row, engine::Dictionary* game);
    void showIcon(engine::Node* icon, engine::Texture2D* texture) const;
    void fetchIcon(const std::string& url, int row);
    void addTab(float height);
    void setTabPictures(bool open);
    void sendClickReport(const std::string& clickGameId, int pressKind);
    engine::Menu* menuWith(engine::MenuItemSprite* item, int priority) const;

    engine::RefPtr<engine::String> gameId_;
    engine::RefPtr<engine::String> language_;
    CGNOrientation orientation_ = CGNOrientationPortrait;
    bool tabStyle_ = false;
    float tabX_ = 0;
    bool loaded_ = false;
    engine::Node* panelRoot_ = nullptr;
    engine::MenuItemSprite* tabButton_ = nullptr;
    engine::Menu* tabMenu_ = nullptr;
    engine::Node* scrollContainer_ = nullptr;
    CGNScrollView* scrollView_ = nullptr;
    std::string headerText_;
    std::string footerText_;
    std::string playText_;
    std::string installText_;
    engine::RefPtr<engine::Array> gameList_;
    engine::RefPtr<engine::Array> requestList_;
    engine::RefPtr<engine::Array> iconDownloadList_;
    engine::RefPtr<engine::Array> iconList_;
    engine::RefPtr<engine::Dictionary> iconTextureCache_;
    // The screen of the last set-up, held while a game list is on its way: the answer is
    // compared with that very screen, which cannot be freed and its address taken by
    // another screen in the meantime. Let go once no list is awaited.
    engine::RefPtr<engine::Layer> host_;
};
