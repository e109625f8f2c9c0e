#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"
#include "render/Canvas.h"
#include "render/LabelPainter.h"

namespace engine {

namespace {

// What a sprite shows, wherever it is drawn: by the sprite itself or by a progress timer.
struct SpritePicture {
    const Texture2D* texture;
    Rect rect;  // in the texture, from its top left; unturned size
    bool rotated;
    Vec2 offset;
    Size size;  // untrimmed
    bool flipX;
    bool flipY;
};

SpritePicture pictureOf(const Sprite& sprite) {
    return {sprite.getTexture(),        sprite.getTextureRect(), sprite.isTextureRectRotated(),
            sprite.getOffsetPosition(), sprite.getContentSize(), sprite.isFlipX(), sprite.isFlipY()};
}

bool isFinite(const SpritePicture& p) {
    for (float v : {p.rect.origin.x, p.rect.origin.y, p.rect.size.width, p.rect.size.height, p.offset.x, p.offset.y,
                    p.size.width, p.size.height})
        if (!std::isfinite(v)) return false;
    return true;
}

uint8_t multiplied(unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); }

class Painter {
public:
    explicit Painter(Canvas& canvas) : canvas_(canvas), cr_(canvas.context()) {}

    void visit(const Node& node, const AffineTransform& parentToWorld) {
        if (!node.isVisible()) return;
        const AffineTransform nodeToWorld = parentToWorld.concat(node.nodeToParentTransform());
        const cairo_matrix_t toSurface = canvas_.toSurface(nodeToWorld);
        if (!Canvas::isDrawable(toSurface)) return;
        cairo_save(cr_);
        clipIfClipping(node, toSurface);
        const std::vector<Node*>& children = node.getChildren();
        auto behind = std::find_if(children.begin(), children.end(), [](const Node* c) { return c->getZOrder() >= 0; });
        for (auto it = children.begin(); it != behind; ++it) visit(**it, nodeToWorld);
        paintOwn(node, toSurface);
        for (auto it = behind; it != children.end(); ++it) visit(**it, nodeToWorld);
        cairo_restore(cr_);
    }

private:
    void clipIfClipping(const Node& node, const cairo_matrix_t& toSurface) {
        const auto* view = dynamic_cast<const ScrollView*>(&node);
        if (!view || !view->isClippingToBounds()) return;
        cairo_set_matrix(cr_, &toSurface);
        cairo_rectangle(cr_, 0, 0, view->getViewSize().width, view->getViewSize().height);
        cairo_clip(cr_);
    }

    void paintOwn(const Node& node, const cairo_matrix_t& toSurface) {
        if (const auto* transition = dynamic_cast<const TransitionScene*>(&node)) {
            // The two scenes are no children of the transition: each stands on its own.
            if (transition->getOutScene()) visit(*transition->getOutScene(), AffineTransform::identity());
            if (transition->getInScene()) visit(*transition->getInScene(), AffineTransform::identity());
        } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
            paintSprite(pictureOf(*sprite), toSurface, node.getDisplayedColor(), node.getDisplayedOpacity());
        } else if (const auto* layer = dynamic_cast<const LayerColor*>(&node)) {
            paintColorLayer(*layer, toSurface);
        } else if (const auto* label = dynamic_cast<const Label*>(&node)) {
            paintLabel(cr_, *label, toSurface, label->getDisplayedColor(), label->getDisplayedOpacity());
        } else if (const auto* timer = dynamic_cast<const ProgressTimer*>(&node)) {
            paintProgressTimer(*timer, toSurface);
        }
    }

    void paintColorLayer(const LayerColor& layer, const cairo_matrix_t& toSurface) {
        const uint8_t opacity = layer.getDisplayedOpacity();
        if (opacity == 0) return;
        const Color3B color = layer.getDisplayedColor();
        cairo_set_matrix(cr_, &toSurface);
        cairo_rectangle(cr_, 0, 0, layer.getContentSize().width, layer.getContentSize().height);
        cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, opacity / 255.0);
        cairo_fill(cr_);
    }

    // The timer's sprite is no child: it shows in the timer's place, with its own colour and
    // opacity (the timer passes its own on to it) and whatever the timer's parent cascades.
    void paintProgressTimer(const ProgressTimer& timer, const cairo_matrix_t& toSurface) {
        const Sprite* sprite = timer.getSprite();
        if (!sprite) return;
        const Node* parent = timer.getParent();
        Color3B color = sprite->getColor();
        uint8_t opacity = sprite->getOpacity();
        if (parent && parent->isCascadeOpacityEnabled()) opacity = multiplied(opacity, parent->getDisplayedOpacity());
        if (parent && parent->isCascadeColorEnabled()) {
            const Color3B p = parent->getDisplayedColor();
            color = {multiplied(color.r, p.r), multiplied(color.g, p.g), multiplied(color.b, p.b)};
        }
        cairo_save(cr_);
        cairo_set_matrix(cr_, &toSurface);
        if (!clipToShownPart(timer)) {
            cairo_restore(cr_);
            return;
        }
        paintSprite(pictureOf(*sprite), toSurface, color, opacity);
        cairo_restore(cr_);
    }

    // False when nothing of the sprite shows.
    bool clipToShownPart(const ProgressTimer& timer) {
        const Size& size = timer.getContentSize();
        if (timer.getType() == ProgressTimer::Type::Bar) {
            const Rect area = timer.shownBarArea();
            if (area.size.width <= 0 || area.size.height <= 0) return false;
            cairo_rectangle(cr_, area.origin.x, area.origin.y, area.size.width, area.size.height);
            cairo_clip(cr_);
            return true;
        }
        const float sweep = timer.shownAngle();
        if (sweep <= 0) return false;
        if (sweep >= 360) return true;
        // In the timer's points y runs up, so a clockwise sweep runs to smaller angles.
        const double cx = timer.getMidpoint().x * size.width;
        const double cy = timer.getMidpoint().y * size.height;
        const double radius = 2.0 * (size.width + size.height) + 1;
        const double start = M_PI / 2;
        const double end = timer.isReverseDirection() ? start + sweep * M_PI / 180 : start - sweep * M_PI / 180;
        cairo_move_to(cr_, cx, cy);
        if (timer.isReverseDirection()) {
            cairo_arc(cr_, cx, cy, radius, start, end);
        } else {
            cairo_arc_negative(cr_, cx, cy, radius, start, end);
        }
        cairo_close_path(cr_);
        cairo_clip(cr_);
        return true;
    }

    void paintSprite(const SpritePicture& picture, const cairo_matrix_t& toSurface, const Color3B& color,
                     uint8_t opacity) {
        // A node's transform already refuses a size that is not a number; a sprite's
        // rectangle and offset are checked here.
        if (!picture.texture || opacity == 0 || !isFinite(picture)) return;
        const Rect& rect = picture.rect;
        const float w = rect.size.width;
        const float h = rect.size.height;
        if (!(w > 0 && h > 0)) return;
        // The rectangle as it lies in the texture (turned frames lie on their side), cut to
        // the texture: a sheet that names a frame past its picture shows what there is.
        const float spanX = picture.rotated ? h : w;
        const float spanY = picture.rotated ? w : h;
        const float texW = static_cast<float>(picture.texture->getPixelsWide());
        const float texH = static_cast<float>(picture.texture->getPixelsHigh());
        const float left = std::max(0.0f, rect.origin.x);
        const float top = std::max(0.0f, rect.origin.y);
        const float right = std::min(texW, rect.origin.x + spanX);
        const float bottom = std::min(texH, rect.origin.y + spanY);
        if (!(right > left && bottom > top)) return;
        const int x0 = static_cast<int>(std::floor(left));
        const int y0 = static_cast<int>(std::floor(top));
        const int x1 = static_cast<int>(std::ceil(right));
        const int y1 = static_cast<int>(std::ceil(bottom));
        const Texture2D::Pixels* pixels = pixelsOf(*picture.texture);
        if (!pixels) return;
        cairo_surface_t* source = canvas_.surfaceOf(*picture.texture, *pixels, x0, y0, x1 - x0, y1 - y0, color);
        if (!source) return;

        // From the rectangle's own texture pixels (y down) to the sprite's points (y up):
        // the trimmed part stands centred in the untrimmed size, moved by the offset.
        const double offsetX = picture.flipX ? -picture.offset.x : picture.offset.x;
        const double offsetY = picture.flipY ? -picture.offset.y : picture.offset.y;
        const cairo_matrix_t place =
            translation((picture.size.width - w) / 2 + offsetX, (picture.size.height - h) / 2 + offsetY);
        cairo_matrix_t flip;
        cairo_matrix_init(&flip, picture.flipX ? -1 : 1, 0, 0, picture.flipY ? -1 : 1, picture.flipX ? w : 0,
                          picture.flipY ? h : 0);
        cairo_matrix_t unturn;
        if (picture.rotated) {
            // Packed turned a quarter clockwise: the picture's left edge runs along the top.
            cairo_matrix_init(&unturn, 0, 1, 1, 0, 0, 0);
        } else {
            cairo_matrix_init(&unturn, 1, 0, 0, -1, 0, h);
        }
        const cairo_matrix_t textureToSurface = chain({toSurface, place, flip, unturn});
        if (Canvas::isDrawable(textureToSurface)) {
            cairo_save(cr_);
            cairo_set_matrix(cr_, &textureToSurface);
            cairo_rectangle(cr_, left - rect.origin.x, top - rect.origin.y, right - left, bottom - top);
            cairo_clip(cr_);
            cairo_set_source_surface(cr_, source, x0 - rect.origin.x, y0 - rect.origin.y);
            cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
            cairo_paint_with_alpha(cr_, opacity / 255.0);
            cairo_restore(cr_);
        }
        cairo_surface_destroy(source);
    }

    // A texture drawn many times in one picture (a sheet, a row's background) is decoded once.
    const Texture2D::Pixels* pixelsOf(const Texture2D& texture) {
        auto found = pixels_.find(&texture);
        if (found == pixels_.end()) found = pixels_.emplace(&texture, texture.loadPixels()).first;
        return found->second.get();
    }

    Canvas& canvas_;
    cairo_t* cr_;
    std::unordered_map<const Texture2D*, std::shared_ptr<const Texture2D::Pixels>> pixels_;
};

}  // namespace

namespace {

// The tree under `root` (none: nothing) on black.
Picture draw(const Node* root, const Size& size) {
    Canvas canvas(size);
    if (!canvas.isUsable()) {
        log("SceneRenderer: cannot draw a picture of %gx%g points", static_cast<double>(size.width),
            static_cast<double>(size.height));
        return {};
    }
    if (root) Painter(canvas).visit(*root, AffineTransform::identity());
    if (!canvas.isUsable()) {
        log("SceneRenderer: drawing failed: %s", cairo_status_to_string(cairo_status(canvas.context())));
        return {};
    }
    Picture picture(canvas.width(), canvas.height());
    canvas.copyPixels(picture.pixels().data());
    return picture;
}

}  // namespace

Picture SceneRenderer::render(const Node& root, const Size& size) { return draw(&root, size); }

Picture SceneRenderer::renderRunningScene() {
    Director* director = Director::getInstance();
    return draw(director->getRunningScene(), director->getWinSize());
}

}  // namespace engine
