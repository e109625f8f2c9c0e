#pragma once

#include "engine/input/ScrollViewDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Array;
class Menu;
class Ref;
class ScrollView;
}  // namespace engine

// The ten-page rules panel: a board with a picture and a text per page, side by side in a
// strip that only the two arrows move sideways; the player drags a page's text up and
// down. The current page is read back from the strip's offset, never stored. Whoever shows
// the panel adds it and scales it in and out; it has no close button of its own.
class HowToPlayLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kContentTag = 2;
    static constexpr int kArrowMenuTag = 5;
    static constexpr int kLeftArrowTag = 3;
    static constexpr int kRightArrowTag = 4;
    static constexpr int kPageLabelTag = 6;
    static constexpr int kPageCount = 10;
    static constexpr float kPageTurnSeconds = 0.1f;

    static HowToPlayLayer* create();
    bool init() override;
    ~HowToPlayLayer() override;

    void onEnter() override;
    void onExit() override;

    // Builds the page strip inside the scroll view; creation runs it once.
    void updateTable();
    // The left (tag 3) or the right (tag 4) arrow.
    void onLeftRightBtnClick(engine::Ref* sender);
    void updatePageNumLabel(int page);
    void enableBtns();

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    engine::ScrollView* getScrollView() const { return scrollView_; }
    // 1 to 10, from the strip's horizontal offset.
    int currentPage() const;
    // The picture of page 1 to 10, or null.
    engine::Node* pagePicture(int page) const;

private:
    bool addBoard();
    void addArrows(engine::Node* content);
    void addPageLabel(engine::Node* content);
    void addScrollView(engine::Node* content);
    void turnPage(int from, int to);
    engine::Node* contentArea() const;
    engine::Menu* arrowMenu() const;
    // The vertical offset that shows the top of the page strip.
    float topOffsetY() const;

    engine::ScrollView* scrollView_ = nullptr;  // retained
    engine::Array* pictures_ = nullptr;         // retained
    float pageWidth_ = 0;
    float pageHeight_ = 0;
};
