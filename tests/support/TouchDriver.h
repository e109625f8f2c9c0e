#pragma once

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/base/Geometry.h"
#include "engine/input/Input.h"
#include "engine/scene/View.h"

namespace testing_support {

// Drives the host's input entry points with points given in design coordinates, as a
// test reads them from a layout, converting them back to the frame the way a device
// reports them (pixels, origin top left).
struct TouchDriver {
    static engine::Vec2 toFrame(engine::Vec2 design) {
        const engine::View* view = engine::Director::getInstance()->getView();
        engine::Size frame = view->getFrameSize();
        engine::Size size = view->getDesignResolutionSize();
        float scale = view->getScale();
        float offsetX = (frame.width - size.width * scale) / 2;
        float offsetY = (frame.height - size.height * scale) / 2;
        return {design.x * scale + offsetX, (size.height - design.y) * scale + offsetY};
    }

    static void down(int id, engine::Vec2 at) {
        engine::Vec2 f = toFrame(at);
        engine::injectTouchBegan(id, f.x, f.y);
    }
    static void move(int id, engine::Vec2 to) {
        engine::Vec2 f = toFrame(to);
        engine::injectTouchMoved(id, f.x, f.y);
    }
    static void up(int id, engine::Vec2 at) {
        engine::Vec2 f = toFrame(at);
        engine::injectTouchEnded(id, f.x, f.y);
    }
    static void cancel(int id, engine::Vec2 at) {
        engine::Vec2 f = toFrame(at);
        engine::injectTouchCancelled(id, f.x, f.y);
    }
    static void tap(engine::Vec2 at, int id = 0) {
        down(id, at);
        up(id, at);
    }
    // A tap on the middle of a node (a button) wherever it stands in the window.
    static void tapCentreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
};

}  // namespace testing_support
